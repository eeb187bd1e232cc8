/*
 * Loads and saves the radio settings kept in the settings file's "CAT" and "_PortSetup" sections,
 * and turns the stored rate and port entry into what the serial line needs.
 */
#include "CatSettings.h"

#include "CATFunctions.h"
#include "platform/IniFile.h"

void CatSettings::Load(const IniFile& ini) {
    manufacturer = ini.readString("CAT", "Manufacturer", "NONE");
    model = ini.readString("CAT", "ModelType", "NONE");
    baudRate = ini.readString("CAT", "BaudRate", "1200");
    transverterOffset = ini.readInteger("CAT", "OscilatorFreq", 0);
    rigConnected = ini.readBool("_PortSetup", "RigConnected", false);
    catPort = ini.readString("_PortSetup", "CATPort", "-1");
}

void CatSettings::Save(IniFile& ini) const {
    IniFile::Batch batch(ini);
    ini.writeString("CAT", "OscilatorFreq", QString::number(transverterOffset));
    ini.writeString("CAT", "Manufacturer", manufacturer);
    ini.writeString("CAT", "ModelType", model);
    ini.writeString("CAT", "BaudRate", baudRate);
    ini.writeBool("_PortSetup", "RigConnected", rigConnected);
    ini.writeString("_PortSetup", "CATPort", catPort);
}

int CatSettings::baudFor(const QString& model) const {
    // A stored rate the model does not list, such as "1200" for a model whose rate list lacks it,
    // gives way to the model's default rate.
    const QString rate = CATFunctions::BaudRates(model).contains(baudRate)
                             ? baudRate
                             : CATFunctions::DefaultBaudRate(model);
    return rate.toInt();
}

QString CatSettings::catPortName(const QStringList& systemPorts) const {
    if (!rigConnected) return {};
    bool isIndex = false;
    // A number is an index into systemPorts ("1" picks the second port; "-1" or an index past the
    // end gives empty). Any other text, such as "/dev/ttyUSB0", is taken as the port's own name,
    // trimmed.
    const int index = catPort.toInt(&isIndex);
    if (!isIndex) return catPort.trimmed();
    return index >= 0 && index < systemPorts.size() ? systemPorts[index] : QString();
}
