// SPDX-License-Identifier: MIT
#include "light/Collection.h"

namespace rondex::light {

namespace {

class TEditionReportOwner : public TPersistent {
public:
    const char* ClassName() const override { return "TEditionReportOwner"; }
    // ReportMisuse looks the reporter up at each report, so SetReporter also affects lists made
    // earlier.
    void Report(const TCollectionReport& Report) const override { ReportMisuse(Report); }
};

} // namespace

const TPersistent& EditionReportOwner() {
    // Built on the first call, so static objects in other files can use it while they are being
    // constructed.
    static const TEditionReportOwner owner;
    return owner;
}

} // namespace rondex::light
