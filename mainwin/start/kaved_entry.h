// KavEd's entry: one running copy per user and instance name. A second start hands its book path
// to the running copy and ends with 1; the first one creates the start form and runs the loop.
#pragma once
#include <string>
#include <vector>

namespace plat {
class SingleInstance;
}

// "KavED2" when an argument is exactly "-D", else "KavED1".
std::u16string InstanceName(const std::vector<std::u16string>& arguments);
// The first argument that is not "-D"; null when there is none.
const std::u16string* FirstPathArgument(const std::vector<std::u16string>& arguments);
// The second start's work once another copy answers: sends the first path (made absolute) or
// shows that the program already runs; the exit code, 1.
int HandOverToRunning(const plat::SingleInstance& instance, const std::vector<std::u16string>& arguments);
// The whole program; the exit code.
int KavEdMain(int argc, char** argv);
