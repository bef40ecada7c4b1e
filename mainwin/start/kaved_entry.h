// KavEd's entry: one running copy per user and instance name. A second start hands its book path
// to the running copy and ends with 1; the first one creates the start form and runs the loop.
// Arguments are kept as the system gives them (bytes), so that a path goes over to the running
// copy exactly as it names its file.
#pragma once
#include <QByteArray>
#include <string>
#include <vector>

namespace plat {
class SingleInstance;
}

// "KavED2" when an argument is exactly "-D", else "KavED1".
std::u16string InstanceName(const std::vector<QByteArray>& arguments);
// The first argument that is not "-D"; null when there is none.
const QByteArray* FirstPathArgument(const std::vector<QByteArray>& arguments);
// The name a second start hands over for a path argument: made absolute against this process's
// working folder (the running copy has its own) and tidied of "." and ".." parts.
QByteArray HandOverName(const QByteArray& argument);
// The second start's work once another copy answers: sends the first path or shows that the
// program already runs (also when the running copy did not take the path); the exit code, 1.
int HandOverToRunning(const plat::SingleInstance& instance, const std::vector<QByteArray>& arguments);
// The whole program; the exit code.
int KavEdMain(int argc, char** argv);
