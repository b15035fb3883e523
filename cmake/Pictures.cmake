# The pictures the program shows, declared once: the star cards as picture number and file, the
# introduction page and the window icon. The desktop's resources, the web site's copies and the
# table both programs read (star_card_files.h, generated) all come from these lists.
set(RVFIT_STAR_CARDS 2:image02.png 3:image03.png 4:image04.png 5:image05.png 6:image06.png 8:image08.png
    9:image09.jpg 10:image10.png 11:image11.png 12:image12.png 13:image13.png 14:image14.png)

set(star_card_files "")
set(RVFIT_STAR_CARD_ENTRIES "")
foreach(card ${RVFIT_STAR_CARDS})
  string(REPLACE ":" ";" parts ${card})
  list(GET parts 0 number)
  list(GET parts 1 file)
  list(APPEND star_card_files ${file})
  string(APPEND RVFIT_STAR_CARD_ENTRIES "    {${number}, \"${file}\"},\n")
endforeach()
list(LENGTH RVFIT_STAR_CARDS RVFIT_STAR_CARD_COUNT)
set(RVFIT_INTRODUCTION_PICTURE introduction.jpg)
set(RVFIT_PICTURES ${RVFIT_INTRODUCTION_PICTURE} ${star_card_files} icon32.png)

set(RVFIT_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
configure_file(${CMAKE_CURRENT_LIST_DIR}/star_card_files.h.in ${RVFIT_GENERATED_DIR}/star_card_files.h @ONLY)
