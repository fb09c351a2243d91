#pragma once

int LowAnswer();
