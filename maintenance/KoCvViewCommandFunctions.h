#pragma once
// The two view-maintenance commands that are plain functions.

// The whole KOGRIPROTATEVIEW command.
void gripRotateViewCommand();
// The whole VIEWUPDATE command.
void viewUpdateCommand();
