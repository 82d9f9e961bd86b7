#pragma once

#include "Brelin/Core/GeneralSection.h"
#include "Brelin/Core/PermissionStatusRow.h"
#include "Brelin/Qt/Views/ContentViews.h"

#include <QWidget>

class QComboBox;
class QPushButton;

namespace brelin {

class ThemedLabel;
class ToggleSwitch;

// The row that tells whether Brelin receives keys: a status dot, two lines of text and the button
// that leads to the permission.
class PermissionRowView : public QWidget {
public:
    PermissionRowView(const ViewContext& context, QWidget* parent = nullptr);
    QPushButton* button() const { return button_; }
    ThemedLabel* title() const { return title_; }

private:
    void present(bool isActive);

    ViewContext context_;
    PermissionStatusRow row_;
    QWidget* dot_;
    ThemedLabel* title_;
    ThemedLabel* caption_;
    QPushButton* button_;
};

// A picker of a switch chord: the selectable chords, a divider, then "Không dùng".
QComboBox* makeChordPicker(QWidget* owner, SettingsModel& settings,
                           ChordModifiers (SettingsModel::*get)() const,
                           void (SettingsModel::*set)(ChordModifiers));

// The "Hệ thống" tab.
class SystemPage : public QWidget {
public:
    explicit SystemPage(const ViewContext& context, QWidget* parent = nullptr);

    QComboBox* modeChordPicker() const { return modeChord_; }
    QComboBox* methodChordPicker() const { return methodChord_; }
    ToggleSwitch* opensAtLoginSwitch() const { return opensAtLogin_; }

private:
    GeneralSection section_;
    QComboBox* modeChord_;
    QComboBox* methodChord_;
    ToggleSwitch* opensAtLogin_;
};

} // namespace brelin
