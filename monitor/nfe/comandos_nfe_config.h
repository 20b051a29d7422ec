// monitor/nfe/comandos_nfe_config.h — the NFE commands that change the NF-e component's
// run-time settings, answer about the certificate, check or sign an XML file without sending
// it, give an NF-e back in the INI form, and use the monitor as a file go-between (write a
// text file, wait for one and read it, test that one exists).
#pragma once
#include "monitor/core/cmd_unit_nfe.h"

namespace orvo::monitor {

class TfrmOrvoNfeMonitor;

// Runs the command when its method is one of those below and answers true; false
// for any other method.
//
// - "validarnfe" F, "assinarnfe" F, "nfetotxt" F: the file F must exist by itself ("Arquivo F
//   não encontrado." otherwise) and hold an NF-e ("Erro ao abrir o arquivo F" otherwise); the
//   document list then holds its documents. "validarnfe" checks them against the schemas
//   (the component's findings fail the command) and answers empty. "assinarnfe" signs them
//   and writes each, signed, as "<key>-nfe.xml" in the save folder ("Logs" under
//   the program folder when the component does not save its files, from then on), never over
//   F, and answers the first one's path; the saving setting is as before afterwards, whatever
//   happened. "nfetotxt" answers F with the extension ".txt" and writes nothing.
// - "setambiente" 1|2, "setformaemissao" 1..9, "setversaodf" 2.00|3.00|3.10|4.00: set the
//   component, show the choice in the settings and save the configuration file. A number that
//   is not one fails with the conversion error; "Ambiente Inválido.", "Forma de Emissão
//   Inválida.", "Versão Inválida." otherwise. "setformaemissao" does nothing while the
//   settings ignore that command (cbModoEmissao).
// - "setmodelodf" 55|65: the component's model only ("Modelo Inválido(55/65)." otherwise).
// - "setcertificado" "": "Certificado  Inválido."; any other text, and "settoken",
//   "setidtoken", "cnpjcertificado", "gerarchave": nothing, empty answer.
// - "lernfe" X: ConverterNFeParaIni(X); a failure becomes "Erro ao gerar INI da NFe." + CR LF +
//   its message.
// - "savetofile" F, T: the text T with its escapes decoded, one line at each line break, each
//   followed by CR LF, in Windows-1252, replaces the file F.
// - "loadfromfile" F, S: waits up to S seconds (1 when S is no whole number), looking every
//   100 ms, for F to exist and answers its lines, each followed by CR LF; empty when it does not
//   come in time. The command blocks meanwhile.
// - "arquivoxml" _, K: the key's year and month as a date and its model as a number, only to
//   fail with the conversion error when they are none; empty answer.
// - "fileexists" F: empty, or "Arquivo F não encontrado" (no final point).
// - "certificadodatavencimento", "datavencimentocertificado": the configured certificate's
//   expiry date, dd/mm/yyyy.
// - "lerini": reads the configuration file again.
// - "imprimirrelatorio" _, T: with the NFC-e printed on the report form, "Comando disponível
//   apenas para o DANFe modelo DANFe ESCPOS"; with the ESC/POS model T is only decoded.
bool ExecutarComandoConfiguracaoNFe(TOrvoNFeCTeCmd& cmd, TfrmOrvoNfeMonitor& monitor);

}  // namespace orvo::monitor
