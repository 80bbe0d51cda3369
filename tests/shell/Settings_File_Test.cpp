#include "shell/Settings_File.h"

#include <gtest/gtest.h>
