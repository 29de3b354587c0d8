// SPDX-License-Identifier: MIT
// Values and file names read from JSON objects of the kind show --json prints
// (parsed by parseRecordObject, tools/JsonInput.h).
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "tools/ValueOptions.h"

// Puts the values `object` gives into `texts`, under their fields' JSON keys: "titleName"
// (UTF-8) or "titleHex" (the code page's bytes), and the numbers ("customerId", ...: numbers,
// or texts typed as into the editor's fields). What show --json says about the file ("file",
// "fileHex", "length", "checksum": "ok") is allowed and not used. Returns why the object is
// refused: not an object, an unknown key, a value of the wrong kind, a record that was not
// read ("error", a checksum other than "ok"), a title with a zero byte, or a titleName and
// a titleHex that disagree (the hex read through the code page is not the name).
std::optional<std::string> valueTextsFromJson(const nlohmann::json& object, ValueTexts& texts);

// The file an object names: "file", or the bytes of "fileHex", which must agree with a
// "file" given too (as show --json marks them). Returns why it names none.
std::optional<std::string> fileFromJson(const nlohmann::json& object, std::string& file);
