#pragma once

#include <QList>
#include <QString>

class ListView;
class MainWindow;

// Finding members by the initials of their name or by phone digits, among
// the rows of the hidden twin list; never asks the database.
void install_member_search(MainWindow& window);
void filter_member_list(MainWindow& window);

bool is_all_letters(const QString& text);
bool is_all_digits(const QString& text);

// The rows of the twin whose column (1, the name's initials, or 2, the
// phone) holds the text, ignoring case, top to bottom.
QList<int> matching_rows(MainWindow& window, const QString& text, int column);
