#pragma once

#include "connection_settings.h"

// Asks for the database connection when it is not configured yet. The
// settings are changed only when the operator confirms.
bool ask_connection_settings(ConnectionSettings& settings);
