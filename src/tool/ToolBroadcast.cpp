// The station's broadcasts for the commands that change the log (add, edit, note, delete).
#include "ToolCommand.h"

#include "broadcast/Broadcaster.h"
#include "platform/IniFile.h"
#include "platform/Platform.h"
#include "settings/SettingsReader.h"

#include <QFileInfo>

std::unique_ptr<Broadcaster> ToolBroadcaster() {
    const QString path = Platform::homeFolder() + "Ostrelog.ini";
    if (!QFileInfo::exists(path)) return {};
    const IniFile ini(path);
    SettingsReader reader(ini);
    BroadcastOptions options;
    options.Load(reader);
    if (!options.enabled) return {};
    // Told once per destination, on stderr: stdout belongs to the command's own lines.
    auto broadcaster = std::make_unique<Broadcaster>([](const QString& trouble) {
        if (!trouble.isEmpty()) err(trouble);
    });
    broadcaster->configure(options);
    return broadcaster;
}
