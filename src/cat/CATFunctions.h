#pragma once
#include <QString>
#include <QStringList>
#include <memory>

class Clock;
class TStation;

// The radios offered: manufacturers, their models, and the driver for a model name. Our own
// drivers come first and keep their names; manufacturer "Hamlib" offers every radio model of
// the installed Hamlib as "Maker Model".
namespace CATFunctions {
// The manufacturer that stands for every radio of Hamlib.
inline constexpr const char* HamlibMaker = "Hamlib";
QStringList Manufacturers();
// The models of a manufacturer; "NONE" for a name that is not a manufacturer.
QStringList Models(const QString& manufacturer);
// Every model, "NONE" first, in manufacturer order.
QStringList AllModels();
// Whether a name is one of AllModels(); Hamlib is asked only for a name that may be its own.
bool IsModel(const QString& model);
// The baud rates a model offers, and its default, as texts ("1200").
QStringList BaudRates(const QString& model);
QString DefaultBaudRate(const QString& model);
// The driver for a model name; a base driver (no radio) for any other name.
std::unique_ptr<TStation> CreateStation(const QString& model, Clock* clock = nullptr);
// The driver for a Hamlib model number; none when Hamlib has no such model.
std::unique_ptr<TStation> CreateHamlibStation(int id, Clock* clock = nullptr);
} // namespace CATFunctions
