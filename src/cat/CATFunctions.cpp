/*
 * Answers the options' radio lists from one built-in table of driver models plus the models Hamlib
 * reports, and creates the driver for a chosen name. Built-in names are looked up before Hamlib's,
 * so they win when a name appears in both. A name found in neither gets the base TStation.
 */
#include "CATFunctions.h"

#include "HamlibStation.h"
#include "IC.h"
#include "YAESU.h"

namespace {
struct ModelEntry {
    const char* manufacturer;
    const char* model;
    std::unique_ptr<TStation> (*create)(Clock*);
};

// Gives each table row a plain function pointer that builds its own driver type.
template <class Driver> std::unique_ptr<TStation> make(Clock* clock) {
    return std::make_unique<Driver>(clock);
}

// The one list of models, in the order the options show them.
const ModelEntry ModelList[] = {
    {"ICOM", "IC-275", make<TIC_275>},  {"ICOM", "IC-735", make<TIC_735>},
    {"YAESU", "FT-817", make<TFT_817>}, {"YAESU", "FT-847", make<TFT_847>},
    {"YAESU", "FT-920", make<TFT_920>}, {"YAESU", "FT-1000MP", make<TFT_1000MP>},
};

// KENWOOD has no row in ModelList, so Models("KENWOOD") returns an empty list.
const char* const ManufacturerList[] = {"NONE", "ICOM", "YAESU", "KENWOOD",
                                        CATFunctions::HamlibMaker};

QStringList hamlibNames() {
    QStringList names;
    for (const HamlibModel& m : Hamlib::RigModels())
        names << m.name();
    return names;
}
} // namespace

namespace CATFunctions {
QStringList Manufacturers() {
    QStringList names;
    for (const char* m : ManufacturerList)
        names << m;
    return names;
}

QStringList Models(const QString& manufacturer) {
    // Any name not in ManufacturerList, and "NONE" itself, gives the single entry "NONE".
    if (!Manufacturers().contains(manufacturer) || manufacturer == "NONE") return {"NONE"};
    if (manufacturer == HamlibMaker) return hamlibNames();
    QStringList names;
    for (const ModelEntry& e : ModelList)
        if (manufacturer == e.manufacturer) names << e.model;
    return names;
}

QStringList AllModels() {
    QStringList names{"NONE"};
    for (const ModelEntry& e : ModelList)
        names << e.model;
    return names + hamlibNames();
}

bool IsModel(const QString& model) {
    if (model == "NONE") return true;
    for (const ModelEntry& e : ModelList)
        if (model == e.model) return true;
    return Hamlib::RigModelNamed(model).has_value();
}

QStringList BaudRates(const QString& model) {
    // A driver is built only to read its supportedBaudRates mask. Bit i set offers
    // BaudRateNames()[i], so a mask of 5 offers names 0 and 2.
    const std::unique_ptr<TStation> station = CreateStation(model);
    QStringList rates;
    for (int i = 0; i < TStation::BaudRateNames().size(); ++i)
        if (station->supportedBaudRates & (1u << i)) rates << TStation::BaudRateNames()[i];
    return rates;
}

QString DefaultBaudRate(const QString& model) {
    // value() returns empty text when the default index lies outside the name list.
    return TStation::BaudRateNames().value(CreateStation(model)->defaultBaudRate);
}

std::unique_ptr<TStation> CreateStation(const QString& model, Clock* clock) {
    for (const ModelEntry& e : ModelList)
        if (model == e.model) return e.create(clock);
    if (const auto m = Hamlib::RigModelNamed(model)) return std::make_unique<THamlib>(*m, clock);
    return std::make_unique<TStation>(clock);
}

std::unique_ptr<TStation> CreateHamlibStation(int id, Clock* clock) {
    if (const auto m = Hamlib::RigModel(id)) return std::make_unique<THamlib>(*m, clock);
    return nullptr;
}
} // namespace CATFunctions
