<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>TBarChart</name>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>%1 %2, %3: %4</source>
        <translation>%1 %2, %3: %4</translation>
    </message>
    <message>
        <source>%1 by %2</source>
        <translation>%1 по %2</translation>
    </message>
</context>
<context>
    <name>TCommandLine</name>
    <message>
        <source>Drills the words of a dBASE word table.</source>
        <translation>Тренировка слов из таблицы dBASE.</translation>
    </message>
    <message>
        <source>The word table to drill in this run instead of the settings&apos; &quot;File Name&quot;.</source>
        <translation>Таблица слов для этого запуска вместо «File Name» из настроек.</translation>
    </message>
    <message>
        <source>[TABLE]</source>
        <translation>[ТАБЛИЦА]</translation>
    </message>
    <message>
        <source>one table at most, not %1</source>
        <translation>можно указать только одну таблицу, а указано: %1</translation>
    </message>
</context>
<context>
    <name>TDBFile</name>
    <message>
        <source>The answer cannot be taken back:<byte value="xd"/>
another program has changed the database file.</source>
        <translation>Ответ нельзя отменить:
другая программа изменила файл базы данных.</translation>
    </message>
    <message>
        <source>There are no records in the database.<byte value="xd"/>
Please add some records and try again.</source>
        <translation>В базе данных нет записей.
Добавьте записи и попробуйте снова.</translation>
    </message>
    <message>
        <source>Incorrect database file structure.<byte value="xd"/>
Translation fields&apos; lengths are not the same.<byte value="xd"/>
Please rebuild the database.</source>
        <translation>Неверная структура файла базы данных.
Поля переводов разной длины.
Пересоздайте базу данных.</translation>
    </message>
    <message>
        <source>Incorrect database file structure.<byte value="xd"/>
LASTCHANGE field not found.<byte value="xd"/>
Please rebuild the database.</source>
        <translation>Неверная структура файла базы данных.
Нет поля LASTCHANGE.
Пересоздайте базу данных.</translation>
    </message>
    <message>
        <source>Incorrect database file structure.<byte value="xd"/>
COUNT field not found.<byte value="xd"/>
Please rebuild the database.</source>
        <translation>Неверная структура файла базы данных.
Нет поля COUNT.
Пересоздайте базу данных.</translation>
    </message>
    <message>
        <source>Database size or header is incorrect.<byte value="xd"/>
Please rebuild the database.</source>
        <translation>Неверный размер или заголовок базы данных.
Пересоздайте базу данных.</translation>
    </message>
    <message>
        <source>Incorrect database file structure.<byte value="xd"/>
The word, LASTCHANGE and COUNT fields are required.<byte value="xd"/>
Please rebuild the database.</source>
        <translation>Неверная структура файла базы данных.
Нужны поля слова, LASTCHANGE и COUNT.
Пересоздайте базу данных.</translation>
    </message>
    <message>
        <source>Incorrect database file structure.<byte value="xd"/>
LASTCHANGE field must be 8 characters wide.<byte value="xd"/>
Please rebuild the database.</source>
        <translation>Неверная структура файла базы данных.
Поле LASTCHANGE должно иметь ширину 8 символов.
Пересоздайте базу данных.</translation>
    </message>
    <message>
        <source>Incorrect database file structure.<byte value="xd"/>
COUNT field must be 2 characters wide.<byte value="xd"/>
Please rebuild the database.</source>
        <translation>Неверная структура файла базы данных.
Поле COUNT должно иметь ширину 2 символа.
Пересоздайте базу данных.</translation>
    </message>
    <message>
        <source>Incorrect database file structure.<byte value="xd"/>
Record length does not match the fields.<byte value="xd"/>
Please rebuild the database.</source>
        <translation>Неверная структура файла базы данных.
Длина записи не совпадает с полями.
Пересоздайте базу данных.</translation>
    </message>
    <message>
        <source>The database file is not a dBASE table.<byte value="xd"/>
Please specify the correct path.</source>
        <translation>Файл базы данных не является таблицей dBASE.
Укажите правильный путь.</translation>
    </message>
    <message>
        <source>Incorrect database file structure.<byte value="xd"/>
The translation fields must be character fields.<byte value="xd"/>
Please rebuild the database.</source>
        <translation>Неверная структура файла базы данных.
Поля переводов должны быть символьными.
Пересоздайте базу данных.</translation>
    </message>
    <message>
        <source>Cannot open database file.<byte value="xd"/>
Please specify the correct path.</source>
        <translation>Не удаётся открыть файл базы данных.
Укажите правильный путь.</translation>
    </message>
    <message>
        <source>Cannot save the answer in the database file.<byte value="xd"/>
The results of this session are not being recorded.<byte value="xd"/>
Please check that the file can be written.</source>
        <translation>Не удаётся сохранить ответ в файле базы данных.
Результаты этого сеанса не записываются.
Проверьте, что файл доступен для записи.</translation>
    </message>
    <message>
        <source>The database file was changed by another program.<byte value="xd"/>
This answer was not saved.</source>
        <translation>Файл базы данных изменён другой программой.
Этот ответ не сохранён.</translation>
    </message>
    <message>
        <source>Incorrect database file structure.<byte value="xd"/>
Translation field not found.<byte value="xd"/>
Please rebuild the database.</source>
        <translation>Неверная структура файла базы данных.
Нет поля перевода.
Пересоздайте базу данных.</translation>
    </message>
</context>
<context>
    <name>TFieldValidator</name>
    <message>
        <source>The table&apos;s code page (%1) has no character &quot;%2&quot;.</source>
        <translation>В кодовой странице таблицы (%1) нет символа «%2».</translation>
    </message>
    <message>
        <source>The table&apos;s code page cannot hold this text.</source>
        <translation>Кодовая страница таблицы не может вместить этот текст.</translation>
    </message>
    <message>
        <source>The field holds at most %1 bytes.</source>
        <translation>Поле вмещает не больше %1 байт.</translation>
    </message>
</context>
<context>
    <name>TFirstStart</name>
    <message>
        <source>Welcome to Verbilo.
Drill the sample table of English words, or make a new table and type your own words into it?</source>
        <translation>Добро пожаловать в Verbilo.
Тренировать учебную таблицу английских слов или создать новую таблицу и ввести в неё свои слова?</translation>
    </message>
    <message>
        <source>&amp;Sample Table</source>
        <translation>&amp;Учебная таблица</translation>
    </message>
    <message>
        <source>&amp;New Table...</source>
        <translation>&amp;Новая таблица...</translation>
    </message>
</context>
<context>
    <name>THelpWindow</name>
    <message>
        <source>Verbilo Help</source>
        <translation>Справка Verbilo</translation>
    </message>
    <message>
        <source>Navigation</source>
        <translation>Навигация</translation>
    </message>
    <message>
        <source>Contents</source>
        <translation>Содержание</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Назад</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Вперёд</translation>
    </message>
    <message>
        <source>Verbilo Help: %1</source>
        <translation>Справка Verbilo: %1</translation>
    </message>
    <message>
        <source>qrc:/help/index.html</source>
        <comment>the help&apos;s contents page in this language</comment>
        <translation>qrc:/help/ru/index.html</translation>
    </message>
</context>
<context>
    <name>TKeysDialog</name>
    <message>
        <source> &amp;Test Interlace</source>
        <translation> &amp;Проверять опечатки</translation>
    </message>
    <message>
        <source> Test Answers &amp;Order</source>
        <translation> Проверять порядок &amp;ответов</translation>
    </message>
    <message>
        <source> F2 - Starting &amp;Word</source>
        <translation> F2 - Начальное &amp;слово</translation>
    </message>
    <message>
        <source> F3 - Contiguous Wo&amp;rd</source>
        <translation> F3 - Слово &amp;внутри</translation>
    </message>
    <message>
        <source> F5 - &amp;Starting Chars</source>
        <translation> F5 - Начальные &amp;буквы</translation>
    </message>
    <message>
        <source> F6 - Conti&amp;guous Chars</source>
        <translation> F6 - Буквы вну&amp;три</translation>
    </message>
    <message>
        <source> F7 - &amp;Interlacing Chars</source>
        <translation> F7 - Буквы вперемеж&amp;ку</translation>
    </message>
    <message>
        <source> F8 - Interlacing &amp;Phrases</source>
        <translation> F8 - Фразы впере&amp;межку</translation>
    </message>
    <message>
        <source> F9 - Wildcard &amp;Matches</source>
        <translation> F9 - По &amp;шаблону</translation>
    </message>
    <message>
        <source>Function Keys</source>
        <translation>Функциональные клавиши</translation>
    </message>
    <message>
        <source>&amp;Count:</source>
        <translation>С&amp;чёт:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>Спр&amp;авка</translation>
    </message>
    <message>
        <source>Count</source>
        <translation>Счёт</translation>
    </message>
</context>
<context>
    <name>TNewTableDialog</name>
    <message>
        <source>New Table</source>
        <translation>Новая таблица</translation>
    </message>
    <message>
        <source>&amp;Translations:</source>
        <translation>&amp;Переводов:</translation>
    </message>
    <message>
        <source>&amp;Word width (bytes):</source>
        <translation>Ширина &amp;слова (байт):</translation>
    </message>
    <message>
        <source>Translation w&amp;idth (bytes):</source>
        <translation>Ширина п&amp;еревода (байт):</translation>
    </message>
    <message>
        <source>&amp;PART field (part of speech), width:</source>
        <translation>Поле PART (&amp;часть речи), ширина:</translation>
    </message>
    <message>
        <source>T&amp;RANSCRIPT field (transcription), width:</source>
        <translation>Поле TRANSCRIPT (&amp;транскрипция), ширина:</translation>
    </message>
    <message>
        <source>T&amp;HIRDLANG field (third language), width:</source>
        <translation>Поле THIRDLANG (т&amp;ретий язык), ширина:</translation>
    </message>
    <message>
        <source>UTF-8 (with a .cpg file)</source>
        <translation>UTF-8 (с файлом .cpg)</translation>
    </message>
    <message>
        <source>Windows-1251 (Cyrillic)</source>
        <translation>Windows-1251 (кириллица)</translation>
    </message>
    <message>
        <source>Windows-1252 (Western)</source>
        <translation>Windows-1252 (западная)</translation>
    </message>
    <message>
        <source>&amp;Code page:</source>
        <translation>&amp;Кодовая страница:</translation>
    </message>
    <message>
        <source>&amp;Browse...</source>
        <translation>&amp;Обзор...</translation>
    </message>
    <message>
        <source>&amp;File:</source>
        <translation>&amp;Файл:</translation>
    </message>
    <message>
        <source>The file %1 exists already.
Please choose another name.</source>
        <translation>Файл %1 уже существует.
Выберите другое имя.</translation>
    </message>
    <message>
        <source>Cannot write %1:
%2</source>
        <translation>Не удаётся записать %1:
%2</translation>
    </message>
</context>
<context>
    <name>TSpeechService</name>
    <message>
        <source>The speech service cannot be reached%1.</source>
        <translation>Служба речи недоступна%1.</translation>
    </message>
    <message>
        <source>The speech service has no voice.</source>
        <translation>У службы речи нет голоса.</translation>
    </message>
</context>
<context>
    <name>TStatisticsWindow</name>
    <message>
        <source>Verbilo Statistics</source>
        <translation>Статистика Verbilo</translation>
    </message>
    <message>
        <source>Entries of the table</source>
        <translation>Записи таблицы</translation>
    </message>
    <message>
        <source>All:</source>
        <translation>Всего:</translation>
    </message>
    <message>
        <source>New:</source>
        <translation>Новые:</translation>
    </message>
    <message>
        <source>Due now:</source>
        <translation>К повторению:</translation>
    </message>
    <message>
        <source>Resting:</source>
        <translation>Отдыхают:</translation>
    </message>
    <message>
        <source>Learned:</source>
        <translation>Выучены:</translation>
    </message>
    <message>
        <source>Deleted:</source>
        <translation>Удалены:</translation>
    </message>
    <message>
        <source>This run</source>
        <translation>Этот сеанс</translation>
    </message>
    <message>
        <source>Answers:</source>
        <translation>Ответов:</translation>
    </message>
    <message>
        <source>Right:</source>
        <translation>Верных:</translation>
    </message>
    <message>
        <source>Rate:</source>
        <translation>Доля верных:</translation>
    </message>
    <message>
        <source>Time drilled:</source>
        <translation>Время занятий:</translation>
    </message>
    <message>
        <source>Live entries by COUNT</source>
        <translation>Действующие записи по COUNT</translation>
    </message>
    <message>
        <source>Due in the next 30 days</source>
        <translation>К повторению в ближайшие 30 дней</translation>
    </message>
    <message>
        <source>Days from today (0: due now)</source>
        <translation>Дней от сегодня (0: пора сейчас)</translation>
    </message>
    <message>
        <source>Entries</source>
        <translation>Записи</translation>
    </message>
    <message>
        <source>COUNT (%1 and above: learned)</source>
        <translation>COUNT (%1 и выше: выучено)</translation>
    </message>
</context>
<context>
    <name>TTableFileDialog</name>
    <message>
        <source>%1
This file is read-only: Verbilo could not keep your answers in it.
Choose another file, or make this one writable first.</source>
        <translation>%1
Файл доступен только для чтения: Verbilo не сможет сохранять в нём ваши ответы.
Выберите другой файл или сначала разрешите запись в этот.</translation>
    </message>
</context>
<context>
    <name>TTypedAnswers</name>
    <message>
        <source>Box %1: &lt;i&gt;nothing typed&lt;/i&gt;</source>
        <translation>Поле %1: &lt;i&gt;ничего не введено&lt;/i&gt;</translation>
    </message>
    <message>
        <source>&lt;i&gt;Nothing typed&lt;/i&gt;</source>
        <translation>&lt;i&gt;Ничего не введено&lt;/i&gt;</translation>
    </message>
    <message>
        <source>Box %1, you typed: </source>
        <translation>Поле %1, вы ввели: </translation>
    </message>
    <message>
        <source>You typed: </source>
        <translation>Вы ввели: </translation>
    </message>
    <message>
        <source>Marked: %1</source>
        <translation>Отмечено: %1</translation>
    </message>
    <message>
        <source>places where letters are missing: %1</source>
        <translation>мест, где не хватает букв: %1</translation>
    </message>
</context>
<context>
    <name>TVerbiloApp</name>
    <message>
        <source>Verbilo</source>
        <translation>Verbilo</translation>
    </message>
    <message>
        <source>Cannot read the settings in %1:
it is not a regular file.</source>
        <translation>Не удаётся прочитать настройки из %1:
это не обычный файл.</translation>
    </message>
</context>
<context>
    <name>TVerbiloDlg</name>
    <message>
        <source>Finish</source>
        <translation>Конец</translation>
    </message>
    <message>
        <source>You won!
Congratulations!</source>
        <translation>Вы победили!
Поздравляем!</translation>
    </message>
    <message>
        <source>Count:%1</source>
        <translation>Счёт:%1</translation>
    </message>
    <message>
        <source>Answer:%1</source>
        <translation>Ответ:%1</translation>
    </message>
    <message>
        <source>Order:%1</source>
        <translation>Порядок:%1</translation>
    </message>
    <message>
        <source>Right:%1</source>
        <translation>Верно:%1</translation>
    </message>
    <message>
        <source>Total:%1</source>
        <translation>Всего:%1</translation>
    </message>
    <message>
        <source>Rate:%1%</source>
        <translation>Доля:%1%</translation>
    </message>
    <message>
        <source>Verbilo</source>
        <translation>Verbilo</translation>
    </message>
    <message>
        <source>&amp;Ready</source>
        <translation>Провер&amp;ка</translation>
    </message>
    <message>
        <source>R&amp;efuse</source>
        <translation>&amp;Узнать</translation>
    </message>
    <message>
        <source>&amp;Continue</source>
        <translation>&amp;Следующий</translation>
    </message>
    <message>
        <source>&amp;Verbilo</source>
        <translation>&amp;Verbilo</translation>
    </message>
    <message>
        <source>&amp;About...</source>
        <translation>&amp;О программе...</translation>
    </message>
    <message>
        <source>&amp;Options...</source>
        <translation>&amp;Настройки...</translation>
    </message>
    <message>
        <source>&amp;Lock</source>
        <translation>&amp;Блокировать</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Справка</translation>
    </message>
    <message>
        <source>S&amp;tatistics...</source>
        <translation>С&amp;татистика...</translation>
    </message>
    <message>
        <source>&amp;Undo Answer</source>
        <translation>Отм&amp;енить ответ</translation>
    </message>
    <message>
        <source>Zoom &amp;In</source>
        <translation>&amp;Крупнее</translation>
    </message>
    <message>
        <source>Zoom &amp;Out</source>
        <translation>&amp;Мельче</translation>
    </message>
    <message>
        <source>&amp;Actual Size</source>
        <translation>&amp;Исходный размер</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Закрыть</translation>
    </message>
    <message>
        <source>About Verbilo</source>
        <translation>О программе Verbilo</translation>
    </message>
    <message>
        <source>Verbilo
A vocabulary drill
Version 1.0
The Verbilo developers
Problems and ideas: see &quot;Reporting problems&quot;
in the README of the project</source>
        <translation>Verbilo
Тренажёр для запоминания слов
Версия 1.0
Разработчики Verbilo
О проблемах и идеях: см. раздел «Reporting problems»
в README проекта</translation>
    </message>
    <message>
        <source>Un&amp;lock</source>
        <translation>&amp;Разблокировать</translation>
    </message>
    <message>
        <source>Cannot save the settings in %1</source>
        <translation>Не удаётся сохранить настройки в %1</translation>
    </message>
    <message>
        <source>Nearly right: correct it, or Refuse</source>
        <translation>Почти верно: исправьте или нажмите «Узнать»</translation>
    </message>
    <message>
        <source>right</source>
        <translation>верно</translation>
    </message>
    <message>
        <source>right so far</source>
        <translation>пока верно</translation>
    </message>
    <message>
        <source>Answer: %1</source>
        <translation>Ответ: %1</translation>
    </message>
    <message>
        <source>wrong</source>
        <translation>неверно</translation>
    </message>
    <message>
        <source>Order: %1</source>
        <translation>Порядок: %1</translation>
    </message>
    <message>
        <source>To hear words, install a voice: sudo apt-get install speech-dispatcher espeak-ng</source>
        <translation>Чтобы слышать слова, установите голос: sudo apt-get install speech-dispatcher espeak-ng</translation>
    </message>
    <message>
        <source>The speech service is being reached.</source>
        <translation>Идёт подключение к службе речи.</translation>
    </message>
    <message>
        <source>Speaks the word; after the verdict, its translations too.</source>
        <translation>Произносит слово, а после оценки — и его переводы.</translation>
    </message>
    <message>
        <source>No voice speaks %1.</source>
        <translation>Нет голоса для языка %1.</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Состояние</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>Меню</translation>
    </message>
    <message>
        <source>S&amp;peak</source>
        <translation>&amp;Произнести</translation>
    </message>
    <message>
        <source>Answer %1 of %2</source>
        <translation>Ответ %1 из %2</translation>
    </message>
    <message>
        <source>Judge answer %1</source>
        <translation>Проверить ответ %1</translation>
    </message>
    <message>
        <source>New Table</source>
        <translation>Новая таблица</translation>
    </message>
    <message>
        <source>The table was made, but its name is too long for the settings:
%1</source>
        <translation>Таблица создана, но её имя слишком длинное для настроек:
%1</translation>
    </message>
    <message>
        <source>Word &amp;Editor...</source>
        <translation>Ре&amp;дактор слов...</translation>
    </message>
    <message>
        <source>Edit This &amp;Word...</source>
        <translation>Править &amp;это слово...</translation>
    </message>
    <message>
        <source>&amp;New Table...</source>
        <translation>Нов&amp;ая таблица...</translation>
    </message>
</context>
<context>
    <name>TVerbiloHost</name>
    <message>
        <source>Database Problem</source>
        <translation>Ошибка базы данных</translation>
    </message>
</context>
<context>
    <name>TVerbiloOptions</name>
    <message>
        <source> Part of Speech</source>
        <translation> Часть речи</translation>
    </message>
    <message>
        <source> Transcription</source>
        <translation> Транскрипция</translation>
    </message>
    <message>
        <source> Third Language</source>
        <translation> Третий язык</translation>
    </message>
    <message>
        <source>Verbilo Options</source>
        <translation>Настройки Verbilo</translation>
    </message>
    <message>
        <source>&amp;Database</source>
        <translation>&amp;База данных</translation>
    </message>
    <message>
        <source>&amp;File:</source>
        <translation>&amp;Файл:</translation>
    </message>
    <message>
        <source>&amp;Browse...</source>
        <translation>&amp;Обзор...</translation>
    </message>
    <message>
        <source>&amp;Age</source>
        <translation>&amp;Возраст</translation>
    </message>
    <message>
        <source>&amp;Maximum Count:</source>
        <translation>&amp;Макс. счёт:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>F&amp;uncs...</source>
        <translation>&amp;Клавиши</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Справка</translation>
    </message>
    <message>
        <source>Database Files (*.dbf)</source>
        <translation>Таблицы dBASE (*.dbf)</translation>
    </message>
    <message>
        <source>Add age rule</source>
        <translation>Добавить правило возраста</translation>
    </message>
    <message>
        <source>Delete age rule</source>
        <translation>Удалить правило возраста</translation>
    </message>
    <message>
        <source>Replace age rule</source>
        <translation>Заменить правило возраста</translation>
    </message>
    <message>
        <source>Age rules</source>
        <translation>Правила возраста</translation>
    </message>
    <message>
        <source>Age rule</source>
        <translation>Правило возраста</translation>
    </message>
    <message>
        <source>COUNT:days, as in 3:7</source>
        <translation>COUNT:дни, например 3:7</translation>
    </message>
</context>
<context>
    <name>TVerbiloStatic</name>
    <message>
        <source>Translate the %1 </source>
        <translation>Переведите %1 </translation>
    </message>
    <message>
        <source>Translate </source>
        <translation>Переведите </translation>
    </message>
</context>
<context>
    <name>TWordEditor</name>
    <message>
        <source>Word Editor - %1</source>
        <translation>Редактор слов - %1</translation>
    </message>
    <message>
        <source>&amp;Find:</source>
        <translation>&amp;Найти:</translation>
    </message>
    <message>
        <source>a text in any column</source>
        <translation>текст в любом столбце</translation>
    </message>
    <message>
        <source>Show &amp;deleted</source>
        <translation>Показывать &amp;удалённые</translation>
    </message>
    <message>
        <source>New &amp;entry:</source>
        <translation>Новая за&amp;пись:</translation>
    </message>
    <message>
        <source>&amp;Add</source>
        <translation>&amp;Добавить</translation>
    </message>
    <message>
        <source>De&amp;lete</source>
        <translation>Уда&amp;лить</translation>
    </message>
    <message>
        <source>U&amp;ndelete</source>
        <translation>&amp;Восстановить</translation>
    </message>
    <message>
        <source>&amp;Reset Progress</source>
        <translation>&amp;Сбросить прогресс</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Отменить</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Закрыть</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Отменить</translation>
    </message>
    <message>
        <source>Type the word first.</source>
        <translation>Сначала введите слово.</translation>
    </message>
    <message>
        <source>Entry %1 added.</source>
        <translation>Запись %1 добавлена.</translation>
    </message>
    <message>
        <source>Entry %1 deleted.</source>
        <translation>Запись %1 удалена.</translation>
    </message>
    <message>
        <source>Entry %1 undeleted.</source>
        <translation>Запись %1 восстановлена.</translation>
    </message>
    <message>
        <source>The progress of entry %1 was reset.</source>
        <translation>Прогресс записи %1 сброшен.</translation>
    </message>
    <message>
        <source>Nothing to undo.</source>
        <translation>Нечего отменять.</translation>
    </message>
    <message>
        <source>The last change was taken back.</source>
        <translation>Последнее изменение отменено.</translation>
    </message>
</context>
<context>
    <name>TWordTableModel</name>
    <message>
        <source>new</source>
        <translation>новое</translation>
    </message>
    <message>
        <source>due</source>
        <translation>к повторению</translation>
    </message>
    <message>
        <source>resting</source>
        <translation>отдыхает</translation>
    </message>
    <message>
        <source>learned</source>
        <translation>выучено</translation>
    </message>
    <message>
        <source>deleted</source>
        <translation>удалено</translation>
    </message>
    <message>
        <source>State</source>
        <translation>Состояние</translation>
    </message>
    <message>
        <source>The text does not fit in its field.</source>
        <translation>Текст не помещается в своё поле.</translation>
    </message>
    <message>
        <source>Another program has changed this entry in the database file.
The change was not saved.</source>
        <translation>Другая программа изменила эту запись в файле базы данных.
Изменение не сохранено.</translation>
    </message>
    <message>
        <source>Cannot save the change in the database file.
Please check that the file can be written.</source>
        <translation>Не удаётся сохранить изменение в файле базы данных.
Проверьте, что файл доступен для записи.</translation>
    </message>
    <message>
        <source>LASTCHANGE takes a date as YYYYMMDD and COUNT a number up to 99; either may be blank.</source>
        <translation>LASTCHANGE принимает дату в виде ГГГГММДД, а COUNT — число до 99; любое из них может быть пустым.</translation>
    </message>
</context>
</TS>
