// monitor/core/configuracao_ini.cpp — reading and saving the configuration file
// "Vestrel_DFe.ini" of the main window: the order of the blocks, the paths of the intake,
// and the restart a new intake mode needs.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string_view>
#include <utility>

#include "foundation/base.h"
#include "monitor/core/arquivos_comando.h"
#include "monitor/core/configuracao_dfe.h"
#include "monitor/core/familia_nfse.h"
#include "monitor/core/nfe_monitor.h"
#include "monitor/core/util_unit.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::monitor {

namespace {

using orvo::rtl::TMemIniFile;

// The file holds the certificate password and the scrambled ones: only its owner may read
// it. An existing file (of an older install, or copied by hand) is narrowed too before the
// new content is written, and the save keeps that mode.
void GravarArquivoPrivado(TMemIniFile& ini) {
  const int fd = ::open(ini.FileName().c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  if (fd >= 0) {
    ::fchmod(fd, 0600);
    ::close(fd);
  }
  ini.UpdateFile();
}

// A conversion's own text ("'abc' is not a valid integer value") raised while the settings are taken,
// in the settings' terms: "[Section] Key="abc": não é um número inteiro" for the first key holding the
// value it quotes ("não é um número" for a decimal, "não é uma data válida" for a date or time). Any
// other text stays as it is.
std::string ValorInvalidoDaConfiguracao(const TMemIniFile& ini, const std::string& mensagem) {
  static constexpr std::pair<std::string_view, std::string_view> kMotivos[] = {
      {"' is not a valid integer value", "não é um número inteiro"},
      {"' is not a valid floating point value", "não é um número"},
      {"' is not a valid hexadecimal value", "não é um número"},
      {"' is not a valid date and time", "não é uma data válida"},
      {"' is not a valid date", "não é uma data válida"},
      {"' is not a valid time", "não é uma data válida"},
  };
  if (mensagem.empty() || mensagem.front() != '\'') return mensagem;
  for (const auto& [fim, motivo] : kMotivos) {
    if (!mensagem.ends_with(fim) || mensagem.size() < fim.size() + 1) continue;
    const std::string valor = mensagem.substr(1, mensagem.size() - fim.size() - 1);
    orvo::rtl::TStringList secoes, chaves;
    ini.ReadSections(secoes);
    for (const std::string& secao : secoes) {
      ini.ReadSection(secao, chaves);
      for (const std::string& chave : chaves) {
        const std::string escrito = ini.ReadString(secao, chave, "");
        if (orvo::rtl::Trim(escrito) == orvo::rtl::Trim(valor))
          return "[" + secao + "] " + chave + "=\"" + escrito + "\": " + std::string(motivo);
      }
    }
    return "\"" + valor + "\": " + std::string(motivo);
  }
  return mensagem;
}

// [Geral] TempoLimiteImpressao: how long, in seconds, one exchange with the print service may take
// (a label, a receipt, a DANFE); 30 when the key is missing or empty. Anything but a whole number of
// 1 to 3600 stops the load naming the key.
std::chrono::seconds LerTempoLimiteDaImpressao(const TMemIniFile& ini) {
  const std::string texto = orvo::rtl::Trim(ini.ReadString("Geral", "TempoLimiteImpressao", "30"));
  int32_t segundos = 30;
  if (!texto.empty() && (!orvo::rtl::TryStrToInt(texto, segundos) || segundos < 1 || segundos > 3600))
    throw orvo::rtl::EConvertError("[Geral] TempoLimiteImpressao: '" + texto +
                                   "' não é um tempo válido (segundos, de 1 a 3600)");
  return std::chrono::seconds(segundos);
}

}  // namespace

// Reads the configuration file into the controls and hands the settings to the NF-e
// component's configuration, its DANFE printers and the components reached through their
// interface (DACTE printer, SAT receipt, cash drawer, fiscal printer, scale, both NFS-e
// components), each block in turn. When the CT-e and MDF-e components exist they take their
// settings at the same points:
// - after the general block: MDF-e emission form and Salvar, MDF-e PathSalvar = edtPathLogs;
// - after the web-service block: CT-e and MDF-e AjustaAguardaConsultaRet, then each of
//   AguardarConsultaRet, Tentativas and IntervaloTentativas set on NF-e, CT-e and MDF-e in turn
//   (an empty field then shows the MDF-e value, so the field refresh moves after the last
//   component); CT-e and MDF-e UF, Ambiente and proxy;
// - after the files block, fixed whatever the file says (documents folder = program folder +
//   "NFs"): CT-e Salvar, SepararPorMes, AdicionarLiteral, EmissaoPathCTe on, SepararPorCNPJ,
//   SepararPorModelo, SalvarApenasCTeProcessados off, PathSalvar = documents folder, emission
//   form from rgFormaEmissao and Geral.Salvar on; MDF-e PathMDFe and PathEvento = documents
//   folder, Salvar, SepararPorMes, EmissaoPathMDFe on, SepararPorModelo, SepararPorCNPJ,
//   AdicionarLiteral off;
// - after the certificate block: PFX file, password and serial number into CT-e and MDF-e after
//   the two NFS-e components; CT-e and MDF-e schema folders; each library choice into CT-e and
//   MDF-e after the older NFS-e component and before the multi-provider one.
void TfrmOrvoNfeMonitor::LerIni() {
  TMemIniFile ini(OrvoNFeMonitorINI);
  // A value that does not read is never taken for its default in silence, nor is the rest of the
  // file taken without it: nothing is read, the settings in force stay as they were (the start
  // ends on it, a reading again is refused) and the error names every such value.
  std::vector<std::string> ilegiveis = ErrosDaConfiguracao(ini);
  if (std::string trava = Controles.ErroDaTrava(ini); !trava.empty()) ilegiveis.insert(ilegiveis.begin(), std::move(trava));
  if (!ilegiveis.empty()) throw EConfiguracaoIlegivel(ilegiveis);
  FAvisosDaConfiguracao.clear();
  // A blank key is an absent one: every reader takes its default.
  for (const TChaveNumericaConfiguracao& c : ChavesNumericasDaConfiguracao())
    if (!c.vazio_mantem && ini.ValueExists(c.secao, c.chave) &&
        orvo::rtl::Trim(ini.ReadString(c.secao, c.chave, "")).empty())
      ini.DeleteKey(c.secao, c.chave);
  try {
    LerIniDe(ini);
  } catch (const orvo::rtl::EConvertError& e) {
    // A value that is not a number: the message names where it is in the file.
    throw orvo::rtl::EConvertError(ValorInvalidoDaConfiguracao(ini, e.what()));
  }
}

void TfrmOrvoNfeMonitor::LerIniDe(const TMemIniFile& ini) {
  // One folder serves the documents of every family.
  const std::string pasta_documentos = PastaDocumentos();

  Controles.LerTrava(ini);

  Controles.LerMonitor(ini);
  MonitorarPasta = false;
  // The intake mode the monitor runs in from now on: a later save compares against it.
  FModoEmVigor = {Controles.rbTXT, Controles.rbTCP, Controles.cbMonitorarPasta};
  // A command in hand ("NFE.LerIni" itself) keeps the command and answer files it came with:
  // its answer goes to the terminal that sent it.
  const bool comando_em_andamento = !FArqEmProcessamento.empty();
  const std::string ent = ArqEntTXT, sai = ArqSaiTXT, tmp = ArqSaiTMP;
  ArqEntTXT = CompletarCaminho(Controles.edEntTXT);
  ArqEntOrig = ArqEntTXT;
  ArqSaiTXT = CompletarCaminho(Controles.edSaiTXT);
  ArqSaiOrig = ArqSaiTXT;
  // The answer to the standard command file, named as the intake names it (SAINFE.TXT).
  DefinirArquivosDeResposta(NomeDe(ArqEntTXT));
  ArqLogTXT = CompletarCaminho(Controles.edLogArq);
  ArqLogCompTXT = CompletarCaminho(Controles.edLogComp);
  if (comando_em_andamento) {
    ArqEntTXT = ent;
    ArqSaiTXT = sai;
    ArqSaiTMP = tmp;
  }
  // Commands left by an earlier run are looked at once, at the start: a later read (the
  // "lerini" command, the console's save) would take a command still in hand, or one just
  // written and waiting for the next tick, for a leftover.
  if (!FComandosAnterioresVistos) {
    FComandosAnterioresVistos = true;
    DescartarComandoPendente();
  }

  Controles.LerGeral(ini, PastaDoPrograma());
  AplicarEtapa(TEtapaConfiguracao::Geral, ini);
  {
    const std::chrono::seconds tempo = LerTempoLimiteDaImpressao(ini);
    if (DefinirTempoLimiteDaImpressao) DefinirTempoLimiteDaImpressao(tempo);
  }
  // The printers by the names the settings give: the print service is asked for them by the
  // prints, never by the load (a service that does not answer would hold the intake).
  Controles.LerImpressoras(ini);
  Controles.LerWebService(ini);
  AplicarEtapa(TEtapaConfiguracao::WebService, ini);

  // Logos, fiscal printer, cash drawer, DANFE and NFC-e printing, DACTE.
  Controles.LerLogos(ini);
  AplicarLogos(ini);
  // A changed port map makes another list of ports (a port found before may be gone, a mapped
  // one added): the next need looks for them again.
  if (TomarMapaPortas && TomarMapaPortas(ini)) FPortasSeriais.reset();
  // The serial ports are looked for only when the settings name a fiscal printer model.
  Controles.LerECF(ini, ini.ReadInteger("ECF", "Modelo", 0) > 0 ? &PortasSeriais() : nullptr);
  AplicarECF();
  Controles.LerGaveta(ini);
  if (OrvoGAV1) OrvoGAV1->SetPorta(orvo::rtl::Trim(Controles.edtPortaGaveta));
  Controles.LerDANFE(ini);
  AplicarEtapa(TEtapaConfiguracao::DANFE, ini);
  if (OrvoSATExtratoFortes1) {
    OrvoSATExtratoFortes1->SetMostraPreview(Controles.cbxMostrarPreview);
    // The quantity and unit-value decimals the DANFE takes serve the CF-e receipt too.
    AplicarCasasDecimais(Controles, OrvoSATExtratoFortes1->CasasDecimais());
  }
  AplicarDACTe();
  Controles.LerEmail(ini);
  Controles.LerArquivoFiscal(ini);
  AplicarEtapa(TEtapaConfiguracao::Margens, ini);

  Controles.LerArquivos(ini, pasta_documentos);
  AplicarEtapa(TEtapaConfiguracao::Arquivos, ini);
  Controles.LerNFSe(ini);
  Controles.LerSAT(ini);
  Controles.LerCertificado(ini);
  AplicarEtapa(TEtapaConfiguracao::Certificado, ini);
  AplicarCertificadoNFSe();
  if (OrvoSATExtratoFortes1) OrvoSATExtratoFortes1->SetImpressora(Controles.cbxImpressora);
  AplicarEtapa(TEtapaConfiguracao::Schemas, ini);
  if (!orvo::rtl::Trim(Controles.edtCodCidade).empty()) {
    try {
      ConfiguraComponenteNFSe();
    } catch (const EModuloNFSe& e) {
      // The family's library did not load: every other setting stays in force, and each NFS-e
      // command answers why.
      const std::string aviso = std::string("Aviso: NFS-e: ") + e.what();
      FAvisosDaConfiguracao.push_back(aviso);
      RegistrarAviso(aviso);
    } catch (const std::exception& e) {
      // A municipality of the table whose provider is not available, or one the older component's
      // city list or provider files do not serve: every other setting stays in force; the start
      // and the reload say so, and so does each NFS-e command, which configures the component
      // again. Any other failure (a code the multi-provider table lacks) ends the load.
      std::string indisponivel =
          Controles.UsarPadraoNac && OrvoNFSeX1 ? OrvoNFSeX1->ProvedorIndisponivel() : std::string();
      if (!Controles.UsarPadraoNac && OrvoNFSe1) indisponivel = e.what();
      if (indisponivel.empty()) throw;
      const std::string aviso = "Aviso: NFS-e: " + indisponivel;
      FAvisosDaConfiguracao.push_back(aviso);
      RegistrarAviso(aviso);
    }
  }
  AplicarBibliotecas();
  AplicarEtapa(TEtapaConfiguracao::Impressoras, ini);
  AplicarBalanca();
}

void TfrmOrvoNfeMonitor::SalvarIni() {
  Controles.AtualizarHashSenha();
  TMemIniFile ini(OrvoNFeMonitorINI);
  // The mode in force is the one the last read set (the file's keys may be missing or hold a
  // mode the read does not take); before any read, the file's own.
  const TModoMonitoramento antes =
      FModoEmVigor.value_or(TModoMonitoramento{ini.ReadBool("VestrelNFe", "Modo_TXT", false),
                                                ini.ReadBool("VestrelNFe", "Modo_TCP", false),
                                                ini.ReadBool("VestrelNFe", "MonitorarPasta", false)});
  // Whole or not at all: every field is written into the file's copy in memory first, and only when
  // each of them converts and the whole would read again (no "abc" for the attempts, no time limit
  // out of its range) does the copy replace the file, in one write; else the file stays as it was
  // and the error names every field that does not.
  std::vector<std::string> ilegiveis;
  Controles.Gravar(ini, ilegiveis);
  for (std::string& erro : ErrosDaConfiguracao(ini))
    if (std::find(ilegiveis.begin(), ilegiveis.end(), erro) == ilegiveis.end()) ilegiveis.push_back(std::move(erro));
  if (!ilegiveis.empty()) throw EConfiguracaoIlegivel::NaGravacao(ilegiveis);
  GravarArquivoPrivado(ini);

  // A new mode needs a restart: the monitor ends once the command in hand has its answer
  // (the loop finishes the tick first) and starts again (main).
  if (Controles.rbTXT != antes.txt || Controles.rbTCP != antes.tcp || Controles.cbMonitorarPasta != antes.pasta) {
    AdicionarAoPainel(
        "O Método de Monitoramento do KL-VORN foi modificado\r\nSerá necessário reinicar o KL-VORN.");
    FReiniciar = true;
    Encerrar();
  }
}

}  // namespace orvo::monitor
