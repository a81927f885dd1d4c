#pragma once
// `mainline record export N --country india|pakistan --out FILE [--profile DIR]`:
// writes the best run of journey N (from 0, as --level counts) as a replay file.
#include <ostream>
#include <string>
#include <vector>

namespace ml {

// `args` start after "record". Exit code 0, or 2 with one line on `err`.
int runRecordCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace ml
