# The advertising settings of the web build. HALKA_ADS chooses the site's provider:
#   auto   the web provider when HALKA_AD_CLIENT is set, else none (the default)
#   web    the provider's ad placement API: needs HALKA_AD_CLIENT, HALKA_AD_SCRIPT and real unit
#          identifiers (HALKA_INTERSTITIAL_UNIT_ID names the break, HALKA_BANNER_UNIT_ID is the
#          display unit's slot)
#   none   a provider that never fills: no interstitial, no banner, no placeholder
#   local  the local stand-in of the native builds, placeholders included
# The choice, the client identifier and the script's URL go into the site's files.js; the
# provider's origins (HALKA_AD_ORIGINS, by default the script's own) into the page's
# Content-Security-Policy, and only in a build that uses the web provider.
set(HALKA_ADS "auto" CACHE STRING "Advertising provider of the web build: auto, web, none or local")
set_property(CACHE HALKA_ADS PROPERTY STRINGS auto web none local)
set(HALKA_AD_CLIENT "" CACHE STRING "Publisher's client identifier at the ad provider (ca-pub-...)")
set(HALKA_AD_SCRIPT "" CACHE STRING "URL of the ad provider's script (https://...)")
set(HALKA_AD_ORIGINS "" CACHE STRING
    "Origins the ad provider loads from, separated by blanks (empty: the script's origin)")

set(halka_ads ${HALKA_ADS})
if(halka_ads STREQUAL "auto")
  if(HALKA_AD_CLIENT)
    set(halka_ads web)
  else()
    set(halka_ads none)
  endif()
endif()
if(NOT halka_ads MATCHES "^(web|none|local)$")
  message(FATAL_ERROR "HALKA_ADS is '${HALKA_ADS}': use auto, web, none or local")
endif()

set(halka_ad_origins "")
if(halka_ads STREQUAL "web")
  # Each value lands in a script or a meta tag: only the characters such identifiers use.
  if(NOT HALKA_AD_CLIENT MATCHES "^[A-Za-z0-9_-]+$")
    message(FATAL_ERROR "HALKA_AD_CLIENT '${HALKA_AD_CLIENT}' is not a client identifier "
                        "(letters, digits, - and _)")
  endif()
  if(NOT HALKA_AD_SCRIPT MATCHES "^https?://[A-Za-z0-9.:-]+(/[A-Za-z0-9._~/?=&%+-]*)?$")
    message(FATAL_ERROR "HALKA_AD_SCRIPT '${HALKA_AD_SCRIPT}' is not an http(s) URL")
  endif()
  foreach(unit HALKA_INTERSTITIAL_UNIT_ID HALKA_BANNER_UNIT_ID)
    if(${unit} MATCHES "^local-" OR NOT ${unit} MATCHES "^[A-Za-z0-9_./-]+$")
      message(FATAL_ERROR "${unit} '${${unit}}': the web provider needs the unit identifier "
                          "the provider gave (letters, digits, - _ . /)")
    endif()
  endforeach()
  set(halka_ad_origins "${HALKA_AD_ORIGINS}")
  if(NOT halka_ad_origins)
    string(REGEX MATCH "^https?://[^/]+" halka_ad_origins "${HALKA_AD_SCRIPT}")
  endif()
  if(NOT halka_ad_origins MATCHES "^(https?://[A-Za-z0-9.:*-]+ ?)+$")
    message(FATAL_ERROR "HALKA_AD_ORIGINS '${HALKA_AD_ORIGINS}': origins such as "
                        "https://ads.example.com, separated by blanks")
  endif()
  set(halka_ad_config
      "{\"provider\": \"web\", \"client\": \"${HALKA_AD_CLIENT}\", \"script\": \"${HALKA_AD_SCRIPT}\"}")
else()
  set(halka_ad_config "{\"provider\": \"${halka_ads}\"}")
endif()
message(STATUS "Web advertising: ${halka_ads}")

# Read by site.cmake when it writes the site.
set(HALKA_WEB_AD_SETTINGS ${CMAKE_BINARY_DIR}/site_ads.cmake CACHE INTERNAL "")
file(CONFIGURE OUTPUT ${HALKA_WEB_AD_SETTINGS} CONTENT
     "set(AD_CONFIG [==[${halka_ad_config}]==])\nset(AD_ORIGINS [==[${halka_ad_origins}]==])\n")
