/*
 * Declares a settings page that exposes its two buttons as plain pointers; the widget tree owns
 * them, so they are valid only while the page lives.
 */
#pragma once

#include "Brelin/Qt/Views/ContentViews.h"

#include <QWidget>

class QPushButton;

namespace brelin {

// The "Nâng cao" tab.
class AdvancedPage : public QWidget {
public:
    explicit AdvancedPage(const ViewContext& context, QWidget* parent = nullptr);

    QPushButton* backUpButton() const { return backUp_; }
    QPushButton* restoreButton() const { return restore_; }

private:
    QPushButton* backUp_;
    QPushButton* restore_;
};

} // namespace brelin
