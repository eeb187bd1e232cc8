/*
 * Looks for a library module in three places in turn, opens the first that exists with dlopen and
 * looks up the named entry function in it.
 */
#include "OwnModule.h"

#include <QFile>
#include <QFileInfo>
#include <dlfcn.h>

OwnModule OpenOwnModule(const char* file, const char* entry, const char* buildPath) {
    const QString dir = QFileInfo(QFileInfo("/proc/self/exe").canonicalFilePath()).absolutePath();
    const QString name = QString::fromLatin1(file);
    const QString places[] = {dir + "/" + name, dir + "/../" OSTRELOG_PRIVATE_DIR "/" + name,
                              QString::fromLocal8Bit(buildPath)};
    for (const QString& place : places) {
        if (!QFileInfo::exists(place)) continue;
        // Kept open for the rest of the run: what it hands out lives as long.
        void* handle = dlopen(QFile::encodeName(place).constData(), RTLD_NOW | RTLD_LOCAL);
        // Once a file is found, a load failure is returned with dlerror's text and the later
        // places are not tried; a missing symbol leaves entry null.
        if (!handle) return {place, QString::fromLocal8Bit(dlerror())};
        return {place, {}, dlsym(handle, entry)};
    }
    return {};
}
