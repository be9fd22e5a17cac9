#pragma once

class MainWindow;

// The price list 外形框_修改消费项目: the service items of xmlist, added and
// soft-deleted after the login password has been given again.

enum class ItemListMode {
    Live = 0, // the items not deleted, as every handler of the panel lists them
    All = 1,  // every item, a deleted one as "_[" + name + "]"
};

void open_item_panel(MainWindow& window);
void load_item_list(MainWindow& window, ItemListMode mode);
void reload_item_list(MainWindow& window);
void add_item(MainWindow& window);
void delete_selected_item(MainWindow& window);
