#pragma once
// The built-in measurement tables, one per planet, as listed in their sources.

#include <array>

namespace rvfit::datasets {

// HD 80606 combines two instruments with their own zero points.
enum class TGroup : unsigned char { None, A, B };

struct TListedRecord {
    double Time;   // days
    long double Listed; // m/s, before the data set's velocity rule
    double Error;  // m/s
    TGroup Group = TGroup::None;
};

inline constexpr int Kepler5bRecordCount = 8;
extern const std::array<TListedRecord, Kepler5bRecordCount> Kepler5bRecords;
inline constexpr int HD17156bRecordCount = 43;
extern const std::array<TListedRecord, HD17156bRecordCount> HD17156bRecords;
inline constexpr int XO3bRecordCount = 23;
extern const std::array<TListedRecord, XO3bRecordCount> XO3bRecords;
inline constexpr int Corot10bRecordCount = 19;
extern const std::array<TListedRecord, Corot10bRecordCount> Corot10bRecords;
inline constexpr int HATP14bRecordCount = 14;
extern const std::array<TListedRecord, HATP14bRecordCount> HATP14bRecords;
inline constexpr int HATP2bRecordCount = 47;
extern const std::array<TListedRecord, HATP2bRecordCount> HATP2bRecords;
inline constexpr int HD80606bRecordCount = 73;
extern const std::array<TListedRecord, HD80606bRecordCount> HD80606bRecords;
inline constexpr int Corot9bRecordCount = 14;
extern const std::array<TListedRecord, Corot9bRecordCount> Corot9bRecords;
inline constexpr int ProximaCenbRecordCount = 52;
extern const std::array<TListedRecord, ProximaCenbRecordCount> ProximaCenbRecords;
inline constexpr int Gliese581cRecordCount = 49;
extern const std::array<TListedRecord, Gliese581cRecordCount> Gliese581cRecords;
inline constexpr int HD85512bRecordCount = 185;
extern const std::array<TListedRecord, HD85512bRecordCount> HD85512bRecords;
inline constexpr int Gliese686bRecordCount = 84;
extern const std::array<TListedRecord, Gliese686bRecordCount> Gliese686bRecords;

} // namespace rvfit::datasets
