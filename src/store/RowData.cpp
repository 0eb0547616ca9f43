#include "store/RowData.h"

#include <strings.h>

int RowData::FieldIndex(std::string_view name) const {
    for (size_t i = 0; i < fields.size(); ++i) {
        const std::string& candidate = fields[i].name;
        if (candidate.size() == name.size() && ::strncasecmp(candidate.data(), name.data(), name.size()) == 0)
            return static_cast<int>(i);
    }
    return -1;
}
