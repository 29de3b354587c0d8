// SPDX-License-Identifier: MIT
#include "tools/ShowFormat.h"

#include "record/RecordFields.h"
#include "tools/TitleText.h"

void writeValueLines(std::ostream& out, const ConfigValues& values) {
    for (const RecordField* field : kFieldsInRecordOrder) {
        out << field->label << ": ";
        // Text goes through the code page with control bytes escaped; every other kind is printed
        // in the editor's number form.
        if (field->kind == FieldKind::Text)
            out << titleForTerminal(fieldText(*field, values));
        else
            out << formatFieldNumber(*field, values);
        out << '\n';
    }
}
