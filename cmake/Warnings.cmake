# SPDX-License-Identifier: MIT
# Warnings for every target. -Werror only where the project builds itself (dev.sh turns it on,
# also for the fuzz and benchmark builds it starts, through BREVANT_WERROR in the environment);
# people and distributions building the sources with another compiler are not stopped by a
# warning that compiler adds.
if(DEFINED ENV{BREVANT_WERROR})
  set(werror_default $ENV{BREVANT_WERROR})
else()
  set(werror_default OFF)
endif()
option(BREVANT_WERROR "Treat compiler warnings as errors (the project's own builds)" ${werror_default})
add_compile_options(-Wall -Wextra)
if(BREVANT_WERROR)
  add_compile_options(-Werror)
endif()
