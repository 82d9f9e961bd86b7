#pragma once

#include "Brelin/Core/EncodingSection.h"
#include "Brelin/Qt/Views/ContentViews.h"

#include <QWidget>

#include <array>
#include <functional>
#include <vector>

class QComboBox;
class QVBoxLayout;
class QStackedLayout;

namespace brelin {

// The "Bảng mã" tab.
class EncodingPage : public QWidget {
public:
    explicit EncodingPage(const ViewContext& context, QWidget* parent = nullptr);

    // The rows of the per-application list, in the order shown.
    const std::vector<QWidget*>& applicationRows() const { return rows_; }

private:
    void refreshApplications();
    // The titles of the two pickers' columns, above the list.
    QWidget* columnTitles();
    template <typename Choice, std::size_t count, typename Choose>
    QComboBox* choicePicker(const EncodingSection::Application& application,
                            const std::array<PickerEntry<Choice>, count>& entries, Choice current,
                            Choose choose);

    SettingsModel& settings_;
    InstalledApplications& installed_;
    std::vector<EncodingSection::Application> shown_;
    std::vector<QWidget*> rows_;
    QStackedLayout* listOrEmpty_;
    QVBoxLayout* list_;
    // Every row's pickers share these widths, so that the columns line up under their titles.
    int editingWidth_ = 0;
    int encodingWidth_ = 0;
};

} // namespace brelin
