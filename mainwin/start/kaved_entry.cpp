#include "mainwin/start/kaved_entry.h"

#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <cstdlib>

#include "mainwin/start/frm_main.h"
#include "objects/core/obj_temp.h"
#include "platform/base/prompt.h"
#include "platform/ui/qstring_text.h"
#include "platform/ui/qt_start.h"
#include "platform/ui/single_instance.h"

namespace {
bool IsSwitch(const QByteArray& a) { return a == "-D"; }

// The working folder as the system names it; empty when it cannot be had (it was removed).
QByteArray WorkingFolder() {
  char* here = ::getcwd(nullptr, 0);
  QByteArray folder = here ? QByteArray(here) : QByteArray();
  std::free(here);
  return folder;
}
}  // namespace

std::u16string InstanceName(const std::vector<QByteArray>& arguments) {
  bool second = false;
  for (const QByteArray& a : arguments) second = second || IsSwitch(a);
  std::u16string name = u"KavED";
  name += second ? u'2' : u'1';
  return name;
}

const QByteArray* FirstPathArgument(const std::vector<QByteArray>& arguments) {
  for (const QByteArray& a : arguments) {
    if (!IsSwitch(a)) return &a;
  }
  return nullptr;
}

QByteArray HandOverName(const QByteArray& argument) {
  QByteArray full = argument;
  if (!full.startsWith('/')) {
    const QByteArray folder = WorkingFolder();
    if (!folder.isEmpty()) full = folder + '/' + argument;
  }
  const QString text = QFile::decodeName(full);
  // Only a name that is text is tidied as text; any other goes over byte for byte, and the running
  // copy tells the user it cannot open it.
  if (QFile::encodeName(text) != full) return full;
  return QFile::encodeName(QDir::cleanPath(text));
}

int HandOverToRunning(const plat::SingleInstance& instance, const std::vector<QByteArray>& arguments) {
  const QByteArray* path = FirstPathArgument(arguments);
  const bool sent = path && !path->isEmpty() && instance.SendToOther(HandOverName(*path));
  if (!sent) {
    plat::ShowMessage(u"「カヴエド」は既に起動されています", u"カヴエド", plat::PromptIcon::Warning);
  }
  return 1;
}

int KavEdMain(int argc, char** argv) {
  QApplication app(argc, argv);
  plat::InstallQtServices();
  // Qt has taken its own options out of argv by now.
  std::vector<QByteArray> arguments;
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
  plat::SingleInstance instance(plat::ToQString(InstanceName(arguments)));
  if (instance.OtherIsRunning()) return HandOverToRunning(instance, arguments);
  // Without the guard the program still runs.
  instance.Listen();
  // Picture folders left by copies that were killed would otherwise stay for ever.
  objtemp::RemoveAbandonedFolders();
  app.setQuitOnLastWindowClosed(false);
  std::vector<std::u16string> texts;
  for (const QByteArray& a : arguments) texts.push_back(QFile::decodeName(a).toStdU16String());
  TfrmMainKavEdit form(texts);
  QObject::connect(&instance, &plat::SingleInstance::Received, &form,
                   [&form](const QByteArray& name) { form.OpenHandedOver(name); });
  form.show();
  // A first book that cannot be made ends the program before its loop starts.
  if (!form.FormShow()) return 1;
  app.exec();
  return 0;
}
