/*
 * Scans the parameter table once, on first call, and caches each module's Follow row index; a
 * module outside 0..23 gets -1.
 */
#include "ParameterTable.h"

int followIndexOfModule (int module) noexcept
{
    static const auto starts = []
    {
        std::array<int, 24> s {};
        for (int i = 0; i < ParamIndex::count; ++i)
            if (parameterTable[(std::size_t) i].role == ParamRole::Follow)
                s[(std::size_t) parameterTable[(std::size_t) i].module] = i;
        return s;
    }();
    return (module >= 0 && module < 24) ? starts[(std::size_t) module] : -1;
}
