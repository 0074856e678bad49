/*
 * Defines the two shared node lists: Add Device candidates and the clipboard.
 */
#include "engine/Node.h"

QList<Node> g_addDeviceList;
QList<Node> g_nodeClipboard;
