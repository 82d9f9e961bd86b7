#pragma once

#include "Brelin/Core/FeatureCatalog.h"
#include "Brelin/Qt/Views/ContentViews.h"

#include <QAbstractButton>
#include <QWidget>

#include <vector>

class QScrollArea;

namespace brelin {

// A button of the tab row: the tab's symbol above its title, tinted while selected.
class TabButton : public QAbstractButton {
public:
    TabButton(const FeatureTab& tab, QWidget* parent = nullptr);
    const FeatureTab& tab() const { return tab_; }
    void setSelected(bool selected);
    bool isSelected() const { return isSelected_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    FeatureTab tab_;
    bool isSelected_ = false;
    bool hasKeyboardFocus_ = false;
};

// The content of the settings window: the row of tab buttons and the selected tab's page below it.
// The page is built afresh each time its tab is selected.
class SettingsView : public QWidget {
public:
    static constexpr int contentWidth = 480;
    static constexpr int contentHeight = 484;

    explicit SettingsView(const ViewContext& context, QWidget* parent = nullptr);

    // Selects the tab as its button would.
    void select(const FeatureTab& tab);
    QWidget* page() const { return page_; }
    const std::vector<TabButton*>& tabButtons() const { return buttons_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showSelectedTab();
    void fitHeight();

    ViewContext context_;
    std::vector<TabButton*> buttons_;
    QScrollArea* scroll_;
    QWidget* page_ = nullptr;
};

} // namespace brelin
