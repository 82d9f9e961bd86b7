#pragma once

#include "Brelin/Platform/Dialogs.h"
#include "Brelin/Platform/SystemAlert.h"

namespace brelin {

// Alerts and file panels as Qt message boxes and file dialogs.
class QtDialogs final : public Dialogs {
public:
    int runAlert(const Alert& alert) override;
    std::optional<std::filesystem::path> runOpenPanel(const OpenPanel& panel) override;
    std::optional<std::filesystem::path> runSavePanel(const SavePanel& panel) override;
};

// The desktop's alert sound.
class QtSystemAlert final : public SystemAlert {
public:
    void beep() override;
};

} // namespace brelin
