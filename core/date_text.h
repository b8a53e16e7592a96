#pragma once

#include "regional_settings.h"

#include <string>

/// Days since 30 December 1899 (day 0), Gregorian calendar extended backwards; whole days only.
using DateValue = double;

/// The date value of a calendar day.
DateValue dateValue(int year, int month, int day);

/// The local date now, from the system clock, without the time of day.
DateValue todaysDate();

/// The date written with the short date pattern of the settings.
std::u16string shortDateText(DateValue date, const RegionalSettings &settings);
