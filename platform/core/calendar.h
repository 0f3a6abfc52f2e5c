// Dates of the calendar: the local date of today, what day of the week a date is, and the days
// between dates, for what the game does by date (the daily puzzle, its streak).
//
// A Date is a day of the proleptic Gregorian calendar. The arithmetic is plain integers, the same
// on every front end; only localToday() asks the system (its local time zone). Any thread.
#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace halka::platform {

struct Date {
  int year = 1970;
  int month = 1;  // 1 … 12
  int day = 1;    // 1 … 31
  friend constexpr auto operator<=>(const Date&, const Date&) = default;
};

// Days since 1970-01-01 (negative before it).
constexpr int daysSinceEpoch(Date d) {
  const int y = d.year - (d.month <= 2 ? 1 : 0);
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yearOfEra = y - era * 400;
  const int dayOfYear = (153 * (d.month + (d.month > 2 ? -3 : 9)) + 2) / 5 + d.day - 1;
  const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

constexpr Date dateFromDays(int days) {
  days += 719468;
  const int era = (days >= 0 ? days : days - 146096) / 146097;
  const int dayOfEra = days - era * 146097;
  const int yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const int monthIndex = (5 * dayOfYear + 2) / 153;
  const int day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
  const int month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
  return {yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

// 0 for Monday … 6 for Sunday.
constexpr int weekday(Date d) {
  const int days = daysSinceEpoch(d);
  // 1970-01-01 was a Thursday.
  return ((days % 7) + 7 + 3) % 7;
}

constexpr bool validDate(Date d) {
  return d.month >= 1 && d.month <= 12 && d.day >= 1 && d.year >= 1 && d.year <= 9999 &&
         dateFromDays(daysSinceEpoch(d)) == d;
}

// "2026-12-25"; nothing for any other text or a day the calendar has not.
std::optional<Date> parseDate(std::string_view text);
std::string isoDate(Date d);

// Today in the system's local time.
Date localToday();

static_assert(weekday({2026, 12, 25}) == 4, "a Friday");
static_assert(dateFromDays(daysSinceEpoch({2024, 2, 29})) == Date{2024, 2, 29});
static_assert(!validDate({2026, 2, 29}));

}  // namespace halka::platform
