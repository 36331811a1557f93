#pragma once

#include <QString>

// The keys of the settings file, declared once. Every key lives in section "Default".
namespace Keys {

enum class Type { Integer, Boolean, Number, Money };

struct Key
{
    const char16_t *name;
    Type type;
    // The plain default. Remain and RTime have none of their own: their readers pass the budget or
    // the time-limit value.
    double defaultValue;

    QString Name() const { return QString::fromUtf16(name); }
};

inline const QString Section = QStringLiteral("Default");

inline constexpr Key Split{u"Split", Type::Integer, 50};
inline constexpr Key HourlyRate{u"HourlyRate", Type::Money, 25};
inline constexpr Key Budget{u"Budget", Type::Money, 25};
inline constexpr Key TrayClose{u"TrayClose", Type::Boolean, 0};
inline constexpr Key Clickstart{u"Clickstart", Type::Boolean, 0};
inline constexpr Key Hour{u"Hour", Type::Number, 0};
inline constexpr Key Min{u"Min", Type::Number, 15};
inline constexpr Key Timestop{u"Timestop", Type::Boolean, 0};
inline constexpr Key Remain{u"Remain", Type::Money, 0};
inline constexpr Key BAlarm{u"BAlarm", Type::Integer, 0};
inline constexpr Key RTime{u"RTime", Type::Money, 0};
inline constexpr Key TAlarm{u"TAlarm", Type::Integer, 0};
inline constexpr Key TimeReset{u"TimeReset", Type::Boolean, 1};
inline constexpr Key CountDown{u"CountDown", Type::Boolean, 1};

inline constexpr Key All[] = {Split,    HourlyRate, Budget, TrayClose, Clickstart, Hour,      Min,
                              Timestop, Remain,     BAlarm, RTime,     TAlarm,     TimeReset, CountDown};

} // namespace Keys
