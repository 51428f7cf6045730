// SPDX-License-Identifier: MIT
// The lightweight edition's own collections, for lists and zones a program
// makes itself: they report misuse the way the edition's gauges do (see
// SetReporter in light/Rondex.h), a "String-Debug" box by default, after
// which the program goes on. The core's classes of the same names keep the
// process-wide reporter, which raises unless the program installs another.
//
//   rondex::light::TZones zones;        // no gauge needed
//   zones.Add().SetPosition(60);
//   gauge.Scale().SetZones(zones);
#pragma once

#include "core/Collection.h"
#include "base/Export.h"
#include "core/Scale.h"

namespace rondex::light {

// Hands Report to this edition's reporter.
RONDEX_EXPORT void ReportMisuse(const TCollectionReport& Report);

// Stands for the edition as the owner of what no gauge owns: its Report is
// ReportMisuse.
RONDEX_EXPORT const TPersistent& EditionReportOwner();

class RONDEX_EXPORT TList : public rondex::TList {
public:
    TList() : rondex::TList(&EditionReportOwner()) {}
};

// A collection of the program's own items; they report through it.
class RONDEX_EXPORT TCollection : public rondex::TCollection {
public:
    using rondex::TCollection::TCollection;
    void Report(const TCollectionReport& Report) const override { ReportMisuse(Report); }
};

// Zones that belong to no gauge, sorted as a scale's are; assign them to a
// scale's with SetZones.
class RONDEX_EXPORT TZones : public rondex::TZones {
public:
    TZones() : rondex::TZones(nullptr) {}
    void Report(const TCollectionReport& Report) const override { ReportMisuse(Report); }
};

} // namespace rondex::light
