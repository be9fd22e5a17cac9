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

// Selects the rows of the twin whose column (1, the name's initials, or 2,
// the phone) holds the text, ignoring case, and no others; the rows, top to
// bottom. The twin is out of sight: its selection is made once the list on
// screen has been painted.
QList<int> select_matching_rows(MainWindow& window, const QString& text, int column);
