#pragma once

#include "Brelin/Core/TypingSection.h"
#include "Brelin/Qt/Views/ContentViews.h"

#include <QWidget>

class QLineEdit;
class QPushButton;

namespace brelin {

class ThemedLabel;

// The playground: raw keys typed into a field and, beside it, their conversion with the stored
// settings (the method's example while the field is empty).
class PlaygroundView : public QWidget {
public:
    PlaygroundView(Preferences preferences, QWidget* parent = nullptr);

    QLineEdit* field() const { return field_; }
    ThemedLabel* output() const { return output_; }

private:
    void refresh();

    PlaygroundSection section_;
    QLineEdit* field_;
    ThemedLabel* output_;
};

// The "Kiểu gõ" tab.
class TypingPage : public QWidget {
public:
    explicit TypingPage(const ViewContext& context, QWidget* parent = nullptr);

    QPushButton* telexOptionsButton() const { return telexOptions_; }
    // The popover of the "Tuỳ chỉnh…" button, once it has been opened.
    QWidget* telexOptionsPopover() const { return popover_; }
    PlaygroundView* playground() const { return playground_; }

private:
    void showTelexOptions();

    SettingsModel& settings_;
    QPushButton* telexOptions_;
    QWidget* popover_ = nullptr;
    PlaygroundView* playground_;
};

} // namespace brelin
