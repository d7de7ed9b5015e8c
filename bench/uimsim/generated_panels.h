// Generated panel groups for the benchmarks of the UIM simulator: the
// definitions of a group, and one display panel with its help module.
#pragma once

#include <string>

namespace zev::bench {

inline const char* kDefinitions =
    ":PNLGRP.\n"
    ":CLASS NAME=clopt BASETYPE=action.\n:ECLASS.\n"
    ":CLASS NAME=clno BASETYPE='ZONED 7 0'.\n:ECLASS.\n"
    ":CLASS NAME=clname BASETYPE='CHAR 30'.\n:ECLASS.\n"
    ":CLASS NAME=clstat BASETYPE='CHAR 1' WIDTH=9.\n:TL.\n:TI VALUE=O.Open\n:ETL.\n:ECLASS.\n"
    ":VAR NAME=opt CLASS=clopt.\n:VAR NAME=ordno CLASS=clno.\n:VAR NAME=custnm CLASS=clname.\n"
    ":VAR NAME=status CLASS=clstat.\n"
    ":TT NAME=tt CONDS='mgr'.\n:TTROW VALUES=1.\n:TTROW VALUES=0.\n:ETT.\n"
    ":KEYL NAME=keys.\n:KEYI KEY=F3.F3=Exit\n:KEYI KEY=F5.F5=Refresh\n"
    ":KEYI KEY=F6 COND=mgr.F6=Create order\n:KEYI KEY=F12.F12=Cancel\n:EKEYL.\n";

// One display panel with a data, a list and a command line, and one help
// module with headings, lists and an example.
inline std::string PanelAndHelp(int n) {
  std::string id = std::to_string(n);
  return ".* Panel " + id + "\n:PANEL NAME=pnl" + id +
         " KEYL=keys TT=tt TOPSEP=SYSNAM.Work with Orders " + id +
         "\n"
         ":DATA DEPTH=3 COMPACT.\n:DATACOL WIDTH=20.\n:DATACOL WIDTH='*'.\n"
         ":DATAI VAR=custnm USAGE=OUT.Customer\n:DATAI VAR=ordno USAGE=IN.Order number\n:EDATA.\n"
         ":LIST DEPTH='*' SELECT=SINGLE.\n:TOPINST.Type options, press Enter.\n"
         ":LISTACT OPTION=2.2=Change\n:LISTACT OPTION=4 COND=mgr.4=Delete\n"
         ":LISTCOL VAR=opt USAGE=INOUT MAXWIDTH=3.Opt\n:LISTCOL VAR=ordno.'Order' 'Number'\n"
         ":LISTCOL VAR=custnm MAXWIDTH='*'.Customer\n:LISTCOL VAR=status.Status\n"
         ":LISTVIEW COLS='opt ordno custnm status'.\n:ELIST.\n"
         ":CMDLINE SIZE=SHORT.Command\n:EPANEL.\n\n"
         ":HELP NAME='pnl" +
         id +
         "/'.Work with Orders - Help\n"
         ":P.This display shows the open orders of a customer in the order\n"
         "in which they were entered; each can be :HP2.changed:EHP2. or deleted.\n"
         ":H3.Options\n:OL.\n:LI.Type an option.\n:LI.Press Enter.\n:EOL.\n"
         ":DL COMPACT.\n:DT.2\n:DD.Change the order.\n:DT.4\n:DD.Delete the order.\n:EDL.\n"
         ":XMP.\n  CALL ORDLST PARM('" +
         id + "')\n:EXMP.\n:NOTE.Only managers may delete.\n:ENOTE.\n:EHELP.\n";
}

}  // namespace zev::bench
