// The program's help: the help file "tahelp.chm" of the data folder is a Qt
// help file (compiled with qhelpgenerator from the pages under
// shell/ayuda), registered in a collection file kept in the user's cache
// folder and shown in one help window owned by `hWnd`.
#pragma once

#include <QString>

class QWidget;

class cHtmlHelp {
 public:
  // The owner of the help window.
  QWidget *hWnd = nullptr;
  // The help file; a "::/" and a topic after it are ignored.
  QString HelpFile;

  // Each shows the help window and answers it (nullptr without an owner).
  // The contents.
  QWidget *DisplayTOC();
  // The full-text search, with an empty query.
  QWidget *DisplaySearch();
  // A topic ("page.htm" or "page.htm#anchor"); "" is the file's start page.
  QWidget *DisplayTopic(const QString &tema);

  // HelpFile up to the first "::/", without surrounding blanks; HelpFile as
  // it is when it holds no "::/".
  QString ChmPath() const;
};
