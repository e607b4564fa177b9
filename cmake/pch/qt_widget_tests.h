// The widget tests' precompiled header: the widget headers plus the test frameworks.
#pragma once

#include "qt_widgets.h"

#include <QTest>
#include <gtest/gtest.h>
