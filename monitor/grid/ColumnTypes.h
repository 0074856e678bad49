#pragma once
// The column types of the device grids: what a column shows.
#include <cstdint>

constexpr int32_t COL_TYPE_GROUP = 1;
constexpr int32_t COL_TYPE_NAME = 2;
constexpr int32_t COL_TYPE_STATUS = 3;
constexpr int32_t COL_TYPE_BROWSE = 4;
constexpr int32_t COL_TYPE_TEXT1 = 5; // 5 to 8: texts kept with the row
constexpr int32_t COL_TYPE_SET = 9;
constexpr int32_t COL_TYPE_IP = 30;
constexpr int32_t COL_TYPE_DI1 = 251; // 251 to 258
constexpr int32_t COL_TYPE_DO1 = 259; // 259 to 262
constexpr int32_t COL_TYPE_AI1 = 263; // 263 to 266
constexpr int32_t COL_TYPE_IO_TEMP = 267;
constexpr int32_t COL_TYPE_IO_HUM = 268;

// The first three columns of every grid: group, name, address.
constexpr int GRID_FIXED_COLUMNS = 3;
constexpr int GRID_MAX_COLUMNS = 24;
// Rows beyond this many are listed but not polled.
constexpr int GRID_POLLED_ROWS = 400;
