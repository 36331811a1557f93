#pragma once

#include <QString>

// The keys of the settings file, declared once. Every key lives in section "Default".
namespace Keys {

enum class Type { Integer, Boolean, Number, Money };

struct Key
{
    const char16_t *name;
    Type type;
    // The plain default; Remain and RTime take theirs from the meter (the budget, the time limit).
    double defaultValue;
    bool derivedDefault;

    QString Name() const { return QString::fromUtf16(name); }
};

inline const QString Section = QStringLiteral("Default");

inline constexpr Key Split{u"Split", Type::Integer, 50, false};
inline constexpr Key HourlyRate{u"HourlyRate", Type::Money, 25, false};
inline constexpr Key Budget{u"Budget", Type::Money, 25, false};
inline constexpr Key TrayClose{u"TrayClose", Type::Boolean, 0, false};
inline constexpr Key Clickstart{u"Clickstart", Type::Boolean, 0, false};
inline constexpr Key Hour{u"Hour", Type::Number, 0, false};
inline constexpr Key Min{u"Min", Type::Number, 15, false};
inline constexpr Key Timestop{u"Timestop", Type::Boolean, 0, false};
inline constexpr Key Remain{u"Remain", Type::Money, 0, true};
inline constexpr Key BAlarm{u"BAlarm", Type::Integer, 0, false};
inline constexpr Key RTime{u"RTime", Type::Money, 0, true};
inline constexpr Key TAlarm{u"TAlarm", Type::Integer, 0, false};
inline constexpr Key TimeReset{u"TimeReset", Type::Boolean, 1, false};
inline constexpr Key CountDown{u"CountDown", Type::Boolean, 1, false};

inline constexpr Key All[] = {Split,    HourlyRate, Budget, TrayClose, Clickstart, Hour,      Min,
                              Timestop, Remain,     BAlarm, RTime,     TAlarm,     TimeReset, CountDown};

} // namespace Keys
