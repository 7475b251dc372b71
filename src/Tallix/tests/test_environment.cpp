// Pins the time zone and ICU's default locale for every test of the runtime,
// so that dates and grouped numbers do not depend on the machine.
#include <gtest/gtest.h>
#include <unicode/locid.h>

#include <cstdlib>
#include <ctime>

namespace {

class PinnedEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        setenv("TZ", "UTC", 1);
        tzset();
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(icu::Locale("en_US"), status);
    }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new PinnedEnvironment);

} // namespace
