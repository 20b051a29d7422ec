#include "monitor/core/controles_configuracao.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>

#include "foundation/base.h"
#include "foundation/util_bytes.h"
#include "foundation/util_filesio.h"
#include "foundation/util_math.h"
#include "monitor/core/util_unit.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::monitor {

namespace {

using orvo::rtl::TMemIniFile;

constexpr std::array<std::string_view, 27> kUFs = {
    "AC", "AL", "AP", "AM", "BA", "CE", "DF", "ES", "GO", "MA", "MT", "MS", "MG", "PA",
    "PB", "PR", "PE", "PI", "RJ", "RN", "RS", "RO", "RR", "SC", "SP", "SE", "TO"};
constexpr std::array<std::string_view, 4> kVersoesWS = {"2.00", "3.00", "3.10", "4.00"};

// A drop-down list selects the item equal to the text; a text it does not hold leaves it
// without selection, showing nothing.
template <size_t N>
std::string SelecionarPorTexto(const std::array<std::string_view, N>& itens, const std::string& texto) {
  return std::find(itens.begin(), itens.end(), texto) != itens.end() ? texto : std::string();
}

// A radio group keeps an index from -1 (nothing selected) to its last item.
int32_t IndiceDeGrupo(int32_t indice, int itens) { return std::clamp(indice, -1, itens - 1); }
// A drop-down list given an index it has no item for selects nothing.
int32_t IndiceDeLista(int32_t indice, int itens) { return indice >= 0 && indice < itens ? indice : -1; }

// A blank field of [WebService] `chave` keeps the component's own value.
std::optional<int32_t> TempoSeInformado(const std::string& campo, bool em_milissegundos, std::string_view chave) {
  if (campo.empty()) return std::nullopt;
  return em_milissegundos ? MilissegundosDoCampo(campo, "WebService", chave)
                          : InteiroDoCampoDaChave(campo, "WebService", chave);
}

std::string PastaComBarraFinal(std::string pasta) {
  pasta = orvo::rtl::Trim(pasta);
  if (!pasta.empty() && pasta.back() != '/') pasta += '/';
  return pasta;
}

constexpr const char* kMonitor = "VestrelNFe";

// A choice filled from a list found at run time (installed printers, serial ports): the
// item equal to the text, or none.
std::string SelecionarEm(const std::vector<std::string>& itens, const std::string& texto) {
  return std::find(itens.begin(), itens.end(), texto) != itens.end() ? texto : std::string();
}

// The e-mail message as the file keeps it: its lines, each ended by CR LF, in Windows-1252,
// every byte as two upper-case hexadecimal digits.
std::string MensagemParaHexa(const std::vector<std::string>& linhas) {
  std::string texto;
  for (const std::string& linha : linhas) texto += linha + "\r\n";
  return orvo::foundation::BytesParaHexa(orvo::foundation::TextoParaAnsi(texto));
}

// The message back from the file: the complete digit pairs up to the first character that is
// not a hexadecimal digit (a final odd digit is dropped), read as Windows-1252, split into lines.
std::vector<std::string> MensagemDeHexa(const std::string& hexa) {
  const std::string texto = orvo::rtl::Trim(hexa);
  size_t fim = 0;
  while (fim < texto.size() && std::isxdigit(static_cast<unsigned char>(texto[fim]))) ++fim;
  orvo::rtl::TStringList linhas;
  linhas.SetText(orvo::foundation::AnsiParaTexto(orvo::foundation::HexaParaBytes(texto.substr(0, fim))));
  return std::vector<std::string>(linhas.begin(), linhas.end());
}

// Writes the settings of printing, devices, e-mail, NFS-e and SAT; the parts go where their
// sections' other keys are written.
void GravarImpressorasGeral(const TControlesConfiguracao& c, TMemIniFile& ini) {
  ini.WriteInteger("Geral", "DANFE", c.rgTipoDanfe);
  ini.WriteString("Geral", "LogoMarca", c.edtLogoMarca);
  ini.WriteString("Geral", "LogoCpe", c.edtLogoCpe);
  ini.WriteString("Geral", "LogoCpeCarne", c.edtLogoCpeCarne);
  ini.WriteString("Geral", "FonteIBPT", c.edtIBPT);
  ini.WriteBool("Geral", "bEmpCpe", c.ckbEmpCpe);
  ini.WriteBool("Geral", "bLogoCpe", c.ckbLogoCpe);
  ini.WriteBool("Geral", "bLogoCpeCarne", c.ckbLogoCpeCarne);
  ini.WriteBool("Geral", "bNaoJuros", c.ckbNaoJuros);
  ini.WriteBool("Geral", "bLogoCpeTroca", c.ckbLogoCpeTroca);
  ini.WriteBool("Geral", "MaiorEsp", c.cbMaiorEsp);
  ini.WriteBool("Geral", "LayoutOld", c.ckbLayoutVd);
  ini.WriteBool("Geral", "bLogoCpeRecibo", c.ckbLogoCpeRecibo);
  ini.WriteBool("Geral", "bLogoCpeCond", c.ckbLogoCpeCond);
  ini.WriteString("Geral", "PortaGaveta", orvo::rtl::Trim(c.edtPortaGaveta));
  ini.WriteString("Geral", "Impressora", c.cbxImpressora);
  ini.WriteString("Geral", "Impressora2", c.cbxImpressora2);
  ini.WriteString("Geral", "ImpressoraETQ", c.cbfImpressoraETQ);
  ini.WriteString("Geral", "PortaBalanca", c.edtPortaBalanca);
  ini.WriteString("Geral", "ModeloImp40Col", c.cmbModeloImp);
  ini.WriteBool("Geral", "Receb20Col", c.ckbReceb20Col);
}

void GravarImpressaoNFCe(const TControlesConfiguracao& c, TMemIniFile& ini) {
  ini.WriteInteger("NFCe", "Modelo", c.rgModeloDANFeNFCE);
  ini.WriteInteger("NFCe", "ModoImpressaoEvento", c.rgModoImpressaoEvento);
  ini.WriteInteger("NFCe", "MarcaImpressora", c.cbMarcaImpressoraESCPOS);
  ini.WriteString("NFCe", "Porta", c.cbPortaESCPOS);
  ini.WriteString("NFCe", "Velocidade", c.cbVelocidadeESCPOS);
  ini.WriteInteger("NFCe", "LinhasEntreCupom", c.sedLinhasEntreCupom);
  ini.WriteBool("NFCe", "ImprimirItem1Linha", c.cbxImprimirItem1LinhaESCPOS);
  ini.WriteBool("NFCe", "ImprimirDescAcresItem", c.cbxImprimirDescAcresItemESCPOS);
}

// The integer of a field under [secao] chave: written when the field holds one; else the key is left
// as it was and the field's error ("[ECF] Timeout="x": não é um número inteiro") joins `ilegiveis`.
void GravarInteiroDoCampo(TMemIniFile& ini, std::string_view secao, std::string_view chave, std::string_view campo,
                          std::vector<std::string>& ilegiveis) {
  try {
    ini.WriteInteger(secao, chave, InteiroDoCampoDaChave(campo, secao, chave));
  } catch (const orvo::foundation::EOrvoException& e) {
    ilegiveis.emplace_back(e.what());
  }
}

// `DANFE`, `ECF`, `Email`, `NFSe` and `SAT`, in that order. A time-out or code-page field that
// is not an integer is not written, its error goes to `ilegiveis`.
void GravarDemaisSecoes(const TControlesConfiguracao& c, TMemIniFile& ini, std::vector<std::string>& ilegiveis) {
  ini.WriteInteger("DANFE", "Modelo", c.rgModeloDanfe);
  ini.WriteString("DANFE", "Site", c.edtSiteEmpresa);
  ini.WriteString("DANFE", "Email", c.edtEmailEmpresa);
  ini.WriteString("DANFE", "Fax", c.edtFaxEmpresa);
  ini.WriteBool("DANFE", "ImpDescPorc", c.cbxImpDescPorc);
  ini.WriteBool("DANFE", "MostraPreview", c.cbxMostrarPreview);
  ini.WriteString("DANFE", "Copias", c.edtNumCopia);
  ini.WriteString("DANFE", "Copias2", c.edtNumCopia2);
  ini.WriteString("DANFE", "ProdutosPagina", c.edtProdPag);
  ini.WriteString("DANFE", "EspessuraBorda", c.edtEspBorda);
  ini.WriteString("DANFE", "FonteRazao", c.edtFonteRazao);
  ini.WriteString("DANFE", "FonteCampos", c.edtFonteCampos);
  ini.WriteString("DANFE", "Margem", c.edtMargemInf);
  ini.WriteString("DANFE", "MargemSup", c.edtMargemSup);
  ini.WriteString("DANFE", "MargemDir", c.edtMargemDir);
  ini.WriteString("DANFE", "MargemEsq", c.edtMargemEsq);
  ini.WriteInteger("DANFE", "DecimaisQTD", c.rgCasasDecimaisQtd);
  ini.WriteInteger("DANFE", "DecimaisValor", c.spedtDecimaisVUnit);
  ini.WriteBool("DANFE", "ExibeResumo", c.cbxExibeResumo);
  ini.WriteBool("DANFE", "ImprimirTributosItem", c.cbxImprimirTributos);
  ini.WriteBool("DANFE", "ImprimirValLiq", c.cbxImpValLiq);
  ini.WriteBool("DANFE", "PreImpresso", c.cbxFormCont);
  ini.WriteBool("DANFE", "MostrarStatus", c.cbxMostraStatus);
  ini.WriteBool("DANFE", "ExpandirLogo", c.cbxExpandirLogo);
  ini.WriteBool("DANFE", "ListarPrazo", c.cbxListarPrazo);
  ini.WriteBool("DANFE", "ListarForma", c.cbxTextFormas);
  ini.WriteInteger("DANFE", "Fonte", c.rgTipoFonte);
  ini.WriteInteger("DANFE", "LocalCanhoto", c.rgLocalCanhoto);
  ini.WriteString("DANFE", "PathPDF", c.edtPathPDF);

  ini.WriteInteger("ECF", "Modelo", c.cbxModelo);
  ini.WriteInteger("ECF", "Porta", c.cbxPorta);
  GravarInteiroDoCampo(ini, "ECF", "Timeout", c.seTimeOut, ilegiveis);
  ini.WriteString("ECF", "ArquivoBemafi32", orvo::rtl::Trim(c.edtArquivoBemafi32));
  GravarIniEmbaralhadoComMarca(ini, "ECF", "ChaveK1", c.ChaveEmbaralhamento, orvo::rtl::Trim(c.edtChaveK1));
  GravarIniEmbaralhadoComMarca(ini, "ECF", "ChaveK2", c.ChaveEmbaralhamento, orvo::rtl::Trim(c.edtChaveK2));
  ini.WriteString("ECF", "EmpresaRazaoSocial", orvo::rtl::Trim(c.edtEcfRazaoSocial));
  ini.WriteString("ECF", "EmpresaEndereco", orvo::rtl::Trim(c.edtEcfEndereco));
  ini.WriteString("ECF", "EmpresaNumero", orvo::rtl::Trim(c.edtEcfNumero));
  ini.WriteString("ECF", "EmpresaComplemento", orvo::rtl::Trim(c.edtEcfComplemento));
  ini.WriteString("ECF", "EmpresaBairro", orvo::rtl::Trim(c.edtEcfBairro));
  ini.WriteString("ECF", "EmpresaCidade", orvo::rtl::Trim(c.edtEcfCidade));
  ini.WriteString("ECF", "EmpresaCEP", orvo::rtl::Trim(c.edtEcfCEP));
  ini.WriteString("ECF", "EmpresaTelefone", orvo::rtl::Trim(c.edtEcfTelefone));
  ini.WriteString("ECF", "EmpresaFax", orvo::rtl::Trim(c.edtEcfFax));
  ini.WriteString("ECF", "EmpresaContato", orvo::rtl::Trim(c.edtEcfContato));
  ini.WriteString("ECF", "EmpresaCodigoMunicipio", orvo::rtl::Trim(c.edtEcfCodigoMunicipio));

  ini.WriteString("Email", "Host", c.edtSmtpHost);
  ini.WriteString("Email", "Port", c.edtSmtpPort);
  ini.WriteString("Email", "User", c.edtSmtpUser);
  GravarIniEmbaralhado(ini, "Email", "Pass", c.ChaveEmbaralhamento, c.edtSmtpPass);
  ini.WriteString("Email", "Assunto", c.edtEmailAssunto);
  ini.WriteBool("Email", "SSL", c.cbEmailSSL);
  ini.WriteBool("Email", "TLS", c.cbEmailTLS);
  ini.WriteBool("Email", "UsarFiscal", c.ckbEmailFiscal);
  ini.WriteInteger("Email", "Tipo", c.rgEmailTipoEnvio);
  ini.WriteString("Email", "Copia1", c.edtEmailCopia1);
  ini.WriteString("Email", "Copia2", c.edtEmailCopia2);
  ini.WriteString("Email", "Mensagem", MensagemParaHexa(c.mmEmailMsg));
  ini.WriteString("Email", "ArquivoCA", c.edtEmailArquivoCA);
  ini.WriteBool("Email", "VerificarServidor", c.ckbEmailVerificarServidor);

  using orvo::rtl::Trim;
  ini.WriteString("NFSe", "Municipio", Trim(c.cbCidades));
  ini.WriteString("NFSe", "CodMunicipio", Trim(c.edtCodCidade));
  ini.WriteBool("NFSe", "SalvarLog", c.ckSalvarNfse);
  ini.WriteBool("NFSe", "UsarPadraoNac", c.UsarPadraoNac);
  ini.WriteBool("NFSe", "RetirarAcentos", c.ckbRetirarAcentosNFSe);
  ini.WriteBool("NFSe", "Reforma", c.ckbReformaNFSe);
  ini.WriteBool("NFSe", "RetCompleto", c.ckbRetComp);
  ini.WriteString("NFSe", "PathLogsNfse", Trim(c.edtPathLogsNfse));
  ini.WriteString("NFSe", "Schemas", Trim(c.edtSchemas));
  ini.WriteInteger("NFSe", "Ambiente", c.rdoAmbiente);
  ini.WriteInteger("NFSe", "MetodoEnvio", c.MetodoEnvio);
  GravarInteiroDoCampo(ini, "NFSe", "Timeout", c.edtNFSeTimeOut, ilegiveis);
  ini.WriteString("NFSe", "Logo", Trim(c.edtPrefeiLogo));
  ini.WriteString("NFSe", "IniCfg", Trim(c.edtIniCfg));
  ini.WriteString("NFSe", "IniProv", Trim(c.edtIniProv));
  ini.WriteString("NFSe", "PrestLogo", Trim(c.edtPrestLogo));
  ini.WriteString("NFSe", "Prefeitura", Trim(c.edtPrefeitura));
  ini.WriteString("NFSe", "WSUsuario", c.edtNFSeWSUsuario);
  GravarIniEmbaralhado(ini, "NFSe", "WSSenha", c.ChaveEmbaralhamento, c.edtNFSeWSSenha);
  GravarIniEmbaralhadoComMarca(ini, "NFSe", "WSChaveAcesso", c.ChaveEmbaralhamento, c.edtNFSeWSChaveAcesso);
  GravarIniEmbaralhadoComMarca(ini, "NFSe", "WSChaveAutoriz", c.ChaveEmbaralhamento, c.edtNFSeWSChaveAutoriz);
  GravarIniEmbaralhadoComMarca(ini, "NFSe", "WSFraseSecr", c.ChaveEmbaralhamento, c.edtNFSeWSFraseSecr);
  ini.WriteString("NFSe", "CNPJPrefeitura", Trim(c.edtNFSeCNPJPrefeitura));

  ini.WriteString("SAT", "NomeDLL", Trim(c.edNomeDLL));
  GravarIniEmbaralhadoComMarca(ini, "SAT", "CodAtivacao", c.ChaveEmbaralhamento, Trim(c.edtCodigoAtivacao));
  ini.WriteString("SAT", "NumCaixa", Trim(c.seNumeroCaixa));
  ini.WriteInteger("SAT", "Ambiente", c.cbxAmbiente);
  ini.WriteString("SAT", "VersaoEnt", Trim(c.sfeVersaoEnt));
  GravarInteiroDoCampo(ini, "SAT", "PagCod", c.sePagCod, ilegiveis);
  ini.WriteString("SAT", "Assinatura", Trim(c.edtSwHAssinatura));
  ini.WriteString("SAT", "CnpjSw", Trim(c.edtCnpjSw));
  ini.WriteBool("SAT", "TEF", c.ckTef);
  ini.WriteBool("SAT", "TEFSeparado", c.ckTefSeparado);
  ini.WriteBool("SAT", "Arredondar", c.ckbArredondar);
  ini.WriteBool("SAT", "Emulador", c.ckEmulador);
  ini.WriteInteger("SAT", "TipoDllSat", c.TipoDllSat);
}

}  // namespace

const std::vector<TChaveNumericaConfiguracao>& ChavesNumericasDaConfiguracao() {
  constexpr auto I = TTipoValorConfiguracao::Inteiro;
  constexpr auto L = TTipoValorConfiguracao::Logico;
  constexpr auto D = TTipoValorConfiguracao::Decimal;
  static const std::vector<TChaveNumericaConfiguracao> chaves = {
      {kMonitor, "TCP_Porta", I, 0, 65535},
      {kMonitor, "Conexoes_Simultaneas", I},
      {kMonitor, "Intervalo", I},
      {kMonitor, "Linhas_Log", I},
      {kMonitor, "Linhas_Log_Comp", I},
      {kMonitor, "Gravar_Log_Comp", L},
      {kMonitor, "Porta_Console", I, 0, 65535},
      {"Geral", "FormaEmissao", I, -1, kItensFormaEmissao - 1},
      {"Geral", "Salvar", L},
      {"Geral", "TempoLimiteImpressao", I, 1, 3600},
      {"Geral", "DANFE", I, -1, kItensDoisValores - 1},
      {"Geral", "bEmpCpe", L},
      {"Geral", "bLogoCpe", L},
      {"Geral", "bLogoCpeCarne", L},
      {"Geral", "bNaoJuros", L},
      {"Geral", "bLogoCpeTroca", L},
      {"Geral", "MaiorEsp", L},
      {"Geral", "LayoutOld", L},
      {"Geral", "bLogoCpeRecibo", L},
      {"Geral", "bLogoCpeCond", L},
      {"Geral", "Receb20Col", L},
      {"WebService", "Ambiente", I, -1, kItensAmbiente - 1},
      {"WebService", "AjustarAut", L},
      {"WebService", "DescReforma", L},
      {"WebService", "Aguardar", I, INT32_MIN, INT32_MAX, true},
      {"WebService", "Tentativas", I, INT32_MIN, INT32_MAX, true},
      {"WebService", "Intervalo", I, INT32_MIN, INT32_MAX, true},
      {"WebService", "Timeout", I, 1000, 600000},
      {"WebService", "VerificarServidor", L},
      {"Proxy", "Porta", I, 0, 65535},
      {"NFCe", "Modelo", I, -1, kItensDoisValores - 1},
      {"NFCe", "ModoImpressaoEvento", I, -1, kItensDoisValores - 1},
      {"NFCe", "MarcaImpressora", I},
      {"NFCe", "Velocidade", I},
      {"NFCe", "LinhasEntreCupom", I},
      {"NFCe", "ImprimirItem1Linha", L},
      {"NFCe", "ImprimirDescAcresItem", L},
      {"AjustarValores", "NFe", L},
      {"Contador", "EnviarCnpj", L},
      {"Certificado", "SSLLib", I, -1, kItensSSLLib - 1},
      {"Certificado", "CryptLib", I, -1, kItensCryptLib - 1},
      {"Certificado", "HttpLib", I, -1, kItensHttpLib - 1},
      {"Certificado", "XmlSignLib", I, -1, kItensXmlSignLib - 1},
      {"Arquivos", "Salvar", L},
      {"Arquivos", "PastaMensal", L},
      {"Arquivos", "AddLiteral", L},
      {"Arquivos", "SatMesAno", L},
      {"Arquivos", "EmissaoPathNFe", L},
      {"Arquivos", "SalvarCCeCanPathEvento", L},
      {"Arquivos", "SepararPorCNPJ", L},
      {"Arquivos", "SepararPorModelo", L},
      {"DANFE", "Modelo", I, -1, kItensDoisValores - 1},
      {"DANFE", "ImpDescPorc", L},
      {"DANFE", "MostraPreview", L},
      {"DANFE", "Copias", I},
      {"DANFE", "Copias2", I},
      {"DANFE", "ProdutosPagina", I},
      {"DANFE", "EspessuraBorda", I},
      {"DANFE", "FonteRazao", I},
      {"DANFE", "FonteCampos", I},
      {"DANFE", "Margem", D},
      {"DANFE", "MargemSup", D},
      {"DANFE", "MargemDir", D},
      {"DANFE", "MargemEsq", D},
      {"DANFE", "DecimaisQTD", I, -1, kItensDecimaisQtd - 1},
      {"DANFE", "DecimaisValor", I, 1, 6},  // the unit value's decimals: a mask for each
      {"DANFE", "ExibeResumo", L},
      {"DANFE", "ImprimirTributosItem", L},
      {"DANFE", "ImprimirValLiq", L},
      {"DANFE", "PreImpresso", L},
      {"DANFE", "MostrarStatus", L},
      {"DANFE", "ExpandirLogo", L},
      {"DANFE", "ListarPrazo", L},
      {"DANFE", "ListarForma", L},
      {"DANFE", "Fonte", I, -1, kItensDoisValores - 1},
      {"DANFE", "LocalCanhoto", I, -1, kItensDoisValores - 1},
      {"ECF", "Modelo", I, -1, kItensModeloECF - 1},
      {"ECF", "Porta", I},
      {"ECF", "Timeout", I},
      {"Email", "Port", I, 0, 65535},
      {"Email", "SSL", L},
      {"Email", "TLS", L},
      {"Email", "UsarFiscal", L},
      {"Email", "Tipo", I, -1, kItensDoisValores - 1},
      {"Email", "VerificarServidor", L},
      // UsarPadraoNac, Ambiente, MetodoEnvio, Timeout and CodMunicipio: ConferirNumerosNFSe.
      {"NFSe", "SalvarLog", L},
      {"NFSe", "RetirarAcentos", L},
      {"NFSe", "Reforma", L},
      {"NFSe", "RetCompleto", L},
      {"SAT", "NumCaixa", I},
      {"SAT", "Ambiente", I, -1, kItensDoisValores - 1},
      {"SAT", "VersaoEnt", TTipoValorConfiguracao::DecimalLivre},
      {"SAT", "PagCod", I},
      {"SAT", "TEF", L},
      {"SAT", "TEFSeparado", L},
      {"SAT", "TEFTempoLimite", I, 1, 3600},  // seconds the payment manager is waited for
      {"SAT", "Arredondar", L},
      {"SAT", "Emulador", L},
      {"SAT", "TipoDllSat", I, -1, kItensDoisValores - 1},
      {"Agendador", "Dia", I},
      {"Agendador", "Ativo", L},
  };
  return chaves;
}

std::string ErroDoValorDaConfiguracao(const TMemIniFile& ini, const TChaveNumericaConfiguracao& c) {
  if (!ini.ValueExists(c.secao, c.chave)) return std::string();
  const std::string valor = ini.ReadString(c.secao, c.chave, "");
  const std::string texto = orvo::rtl::Trim(valor);
  if (texto.empty()) return std::string();
  int32_t inteiro = 0;
  std::string motivo;
  switch (c.tipo) {
    case TTipoValorConfiguracao::Inteiro:
      if (!orvo::rtl::TryStrToInt(texto, inteiro))
        motivo = "não é um número inteiro";
      else if (inteiro < c.minimo || inteiro > c.maximo)
        motivo = "fora de " + std::to_string(c.minimo) + " a " + std::to_string(c.maximo);
      break;
    case TTipoValorConfiguracao::Logico:
      // The save writes a switch as "0" or "1": any other text is a typing error, not "on".
      if (texto != "0" && texto != "1") motivo = "não é 0 (desligado) nem 1 (ligado)";
      break;
    case TTipoValorConfiguracao::Decimal:
      try {
        DecimalDoCampo(texto);
      } catch (const orvo::rtl::EConvertError&) {
        motivo = "não é um número (decimais depois da vírgula)";
      }
      break;
    case TTipoValorConfiguracao::DecimalLivre:
      try {
        orvo::foundation::ConverterTextoEmFloat(texto);
      } catch (const orvo::rtl::EConvertError&) {
        motivo = "não é um número";
      }
      break;
  }
  if (motivo.empty()) return std::string();
  return "[" + std::string(c.secao) + "] " + std::string(c.chave) + "=\"" + valor + "\": " + motivo;
}

std::vector<std::string> ErrosDaConfiguracao(const TMemIniFile& ini) {
  std::vector<std::string> erros;
  for (const TChaveNumericaConfiguracao& c : ChavesNumericasDaConfiguracao())
    if (std::string erro = ErroDoValorDaConfiguracao(ini, c); !erro.empty()) erros.push_back(std::move(erro));
  // The state and the layout version are items of their lists, written as the lists write them; a
  // text the list lacks ("rj", "4.01") is no state or version left as the component had it.
  const auto item = [&](std::string_view chave, const auto& itens) {
    const std::string valor = ini.ReadString("WebService", chave, "");
    const std::string texto = orvo::rtl::Trim(valor);
    if (!texto.empty() && std::find(itens.begin(), itens.end(), texto) == itens.end())
      erros.push_back("[WebService] " + std::string(chave) + "=\"" + valor + "\": não é um código da tabela");
  };
  item("UF", kUFs);
  item("Versao", kVersoesWS);
  try {
    ConferirNumerosNFSe(ini);
  } catch (const orvo::foundation::EOrvoException& e) {
    erros.emplace_back(e.what());
  }
  return erros;
}

std::string EConfiguracaoIlegivel::Mensagem(const std::string& motivos, std::string_view consequencia) {
  return "Configuração não lida (" + std::string(kArquivoConfiguracao) + "): " + motivos + ". " +
         std::string(consequencia);
}

namespace {

std::string Juntar(const std::vector<std::string>& motivos) {
  std::string texto;
  for (const std::string& m : motivos) texto += (texto.empty() ? "" : "; ") + m;
  return texto;
}

}  // namespace

EConfiguracaoIlegivel::EConfiguracaoIlegivel(const std::vector<std::string>& motivos)
    : EConfiguracaoIlegivel(Mensagem(Juntar(motivos), "A configuração em vigor não mudou."), Juntar(motivos)) {}

EConfiguracaoIlegivel::EConfiguracaoIlegivel(const std::string& mensagem, const std::string& motivos)
    : orvo::foundation::EOrvoException(mensagem), FMotivos(motivos) {}

EConfiguracaoIlegivel EConfiguracaoIlegivel::NaGravacao(const std::vector<std::string>& motivos) {
  return EConfiguracaoIlegivel("Configuração não gravada (" + std::string(kArquivoConfiguracao) + "): " +
                                   Juntar(motivos) + ". A configuração em vigor não mudou.",
                               Juntar(motivos));
}

namespace {

[[noreturn]] void ErroDaChave(const TMemIniFile& ini, std::string_view secao, std::string_view chave,
                              TTipoValorConfiguracao tipo) {
  throw orvo::foundation::EOrvoException(ErroDoValorDaConfiguracao(ini, {secao, chave, tipo}));
}

}  // namespace

bool LogicoDaConfiguracao(const TMemIniFile& ini, std::string_view secao, std::string_view chave, bool padrao) {
  const std::string texto = orvo::rtl::Trim(ini.ReadString(secao, chave, ""));
  if (texto.empty()) return padrao;
  if (texto != "0" && texto != "1") ErroDaChave(ini, secao, chave, TTipoValorConfiguracao::Logico);
  return texto == "1";
}

int32_t InteiroDaConfiguracao(const TMemIniFile& ini, std::string_view secao, std::string_view chave, int32_t padrao) {
  const std::string texto = orvo::rtl::Trim(ini.ReadString(secao, chave, ""));
  if (texto.empty()) return padrao;
  int32_t valor = 0;
  if (!orvo::rtl::TryStrToInt(texto, valor)) ErroDaChave(ini, secao, chave, TTipoValorConfiguracao::Inteiro);
  return valor;
}

int32_t TempoLimiteWebService(const TControlesConfiguracao& controles) {
  const std::string texto = orvo::rtl::Trim(controles.edtTimeoutWS);
  int32_t ms = 0;
  if (!orvo::rtl::TryStrToInt(texto, ms)) orvo::foundation::ErroInteiroDoIni("WebService", "Timeout", texto);
  if (ms < 1000 || ms > 600000)
    throw orvo::foundation::EOrvoException("[WebService] Timeout=\"" + texto +
                                           "\": o tempo limite vai de 1000 a 600000 milissegundos");
  return ms;
}

void ConferirNumerosNFSe(const orvo::rtl::TMemIniFile& ini) {
  const auto valor = [&](const char* chave) { return orvo::rtl::Trim(ini.ReadString("NFSe", chave, "")); };
  const std::string municipio = valor("CodMunicipio");
  if (!municipio.empty() && (municipio.size() > 7 || municipio.find_first_not_of("0123456789") != std::string::npos))
    throw orvo::foundation::EOrvoException("[NFSe] CodMunicipio=\"" + municipio +
                                           "\": não é um código de município (o código IBGE, de 7 dígitos)");
  for (const char* chave : {"Ambiente", "MetodoEnvio", "UsarPadraoNac"}) {
    const std::string texto = valor(chave);
    if (texto.empty()) continue;
    int32_t lido = 0;
    if (!orvo::rtl::TryStrToInt(texto, lido)) orvo::foundation::ErroInteiroDoIni("NFSe", chave, texto);
    if (lido != 0 && lido != 1)
      throw orvo::foundation::EOrvoException("[NFSe] " + std::string(chave) + "=\"" + texto + "\": vale 0 ou 1");
  }
  const std::string tempo = valor("Timeout");
  int32_t lido = 0;
  if (!tempo.empty() && !orvo::rtl::TryStrToInt(tempo, lido)) orvo::foundation::ErroInteiroDoIni("NFSe", "Timeout", tempo);
}

int32_t InteiroDoCampoDaChave(std::string_view campo, std::string_view secao, std::string_view chave) {
  int32_t valor = 0;
  if (!orvo::rtl::TryStrToInt(orvo::rtl::Trim(campo), valor)) orvo::foundation::ErroInteiroDoIni(secao, chave, campo);
  return valor;
}

int32_t CopiasDaConfiguracao(std::string_view campo, std::string_view chave) {
  const std::string texto = orvo::rtl::Trim(campo);
  int32_t copias = 1;
  if (!texto.empty() && !orvo::rtl::TryStrToInt(texto, copias)) orvo::foundation::ErroInteiroDoIni("DANFE", chave, campo);
  return copias;
}

int32_t CopiasDoComando(std::string_view parametro, std::string_view nome, const TControlesConfiguracao& controles) {
  if (!orvo::rtl::Trim(parametro).empty()) return orvo::foundation::InteiroDoParametro(parametro, nome);
  return CopiasDaConfiguracao(controles.edtNumCopia, "Copias");
}

double MargemEmMilimetros(std::string_view campo, std::string_view chave) {
  try {
    return DecimalDoCampo(campo) * 10;
  } catch (const orvo::rtl::EConvertError&) {
    orvo::foundation::ErroDecimalDoIni("DANFE", chave, campo);
  }
}

double DecimalDoCampo(std::string_view campo) {
  const std::string texto = orvo::rtl::Trim(campo);
  const char separador = orvo::rtl::FormatSettings().DecimalSeparator;
  // The same number in the form from_chars reads: sign, digits and at most one separator.
  std::string numero;
  bool algarismo = false, separado = false, valido = !texto.empty();
  for (size_t i = 0; i < texto.size() && valido; ++i) {
    const char ch = texto[i];
    if (ch >= '0' && ch <= '9') {
      numero += ch;
      algarismo = true;
    } else if (ch == separador && !separado) {
      numero += '.';
      separado = true;
    } else if ((ch == '-' || ch == '+') && i == 0) {
      if (ch == '-') numero += ch;
    } else {
      valido = false;
    }
  }
  double valor = 0;
  if (valido && algarismo) {
    const auto [fim, erro] = std::from_chars(numero.data(), numero.data() + numero.size(), valor);
    if (erro == std::errc() && fim == numero.data() + numero.size() && std::isfinite(valor)) return valor;
  }
  throw orvo::rtl::EConvertError("'" + std::string(campo) + "' is not a valid floating point value");
}

int32_t MilissegundosDoCampo(std::string_view campo, std::string_view secao, std::string_view chave) {
  const int32_t valor = InteiroDoCampoDaChave(campo, secao, chave);
  // A large negative number wraps as the 32-bit product does.
  return valor < 1000 ? static_cast<int32_t>(static_cast<int64_t>(valor) * 1000) : valor;
}

int32_t HashDaSenha(std::string_view senha) {
  return orvo::foundation::CalcularCrc16(orvo::foundation::TextoParaAnsi(senha));
}

namespace {

// The lock's hash as the save writes it: eight characters, zeros filled on the left of the decimal
// text, a negative's sign after them ("000000-1"). Nothing for a blank value or one that is no such
// number.
std::optional<int32_t> HashDoTexto(const std::string& texto) {
  const std::string hash = orvo::rtl::Trim(texto);
  const size_t sinal = hash.find_first_not_of('0');
  const std::string numero = sinal != std::string::npos && hash[sinal] == '-' ? hash.substr(sinal) : hash;
  int32_t lido = 0;
  if (hash.empty() || numero.find_first_not_of("-0123456789") != std::string::npos ||
      !orvo::rtl::TryStrToInt(numero, lido))
    return std::nullopt;
  return lido;
}

}  // namespace

std::string TControlesConfiguracao::ErroDaTrava(const TMemIniFile& ini) const {
  const std::string hash = LerIniEmbaralhado(ini, kMonitor, "HashSenha", ChaveEmbaralhamento);
  if (orvo::rtl::Trim(hash).empty() || HashDoTexto(hash)) return std::string();
  return std::string("[") + kMonitor + "] HashSenha=\"" + ini.ReadString(kMonitor, "HashSenha", "") +
         "\": não é um número inteiro (a senha das configurações)";
}

void TControlesConfiguracao::LerTrava(const TMemIniFile& ini) {
  // A blank or absent hash is no lock; one that does not read never reaches here (ErroDaTrava).
  fsHashSenha = HashDoTexto(LerIniEmbaralhado(ini, kMonitor, "HashSenha", ChaveEmbaralhamento)).value_or(-1);
  if (fsHashSenha < 1) {
    const std::string antiga = ini.ReadString(kMonitor, "Senha", "");
    if (!antiga.empty()) fsHashSenha = HashDaSenha(antiga);
  }
  if (fsHashSenha > 0) {
    cbSenha = true;
    edSenha = kSenhaOculta;
  }
}

void TControlesConfiguracao::LerMonitor(const TMemIniFile& ini) {
  edPortaTCP = std::to_string(ini.ReadInteger(kMonitor, "TCP_Porta", 3436));
  sedConexoesTCP = ini.ReadInteger(kMonitor, "Conexoes_Simultaneas", 1);
  sedIntervalo = ini.ReadInteger(kMonitor, "Intervalo", 50);
  sedLogLinhas = ini.ReadInteger(kMonitor, "Linhas_Log", 0);
  edLogComp = ini.ReadString(kMonitor, "Arquivo_Log_Comp", "LOG_COMP.TXT");
  cbLogComp = ini.ReadBool(kMonitor, "Gravar_Log_Comp", false) && !edLogComp.empty();
  sedLogLinhasComp = ini.ReadInteger(kMonitor, "Linhas_Log_Comp", 0);
  // The intake always starts in file mode with the standard names and the command log on;
  // the values the file holds for these are not read.
  rbTCP = false;
  rbTXT = true;
  cbMonitorarPasta = false;
  edEntTXT = "ENTNFE.TXT";
  edSaiTXT = "SAINFE.TXT";
  edLogArq = "LOG.TXT";
  cbLog = true;
  cbUmaInstancia = false;
  cbModoXML = false;
  cbModoEmissao = false;
}

void TControlesConfiguracao::LerGeral(const TMemIniFile& ini, const std::string& pasta_programa) {
  rgFormaEmissao = IndiceDeGrupo(ini.ReadInteger("Geral", "FormaEmissao", 0), kItensFormaEmissao);
  ckSalvar = ini.ReadBool("Geral", "Salvar", true);
  edtPathLogs = ini.ReadString("Geral", "PathSalvar", pasta_programa + "Logs");
}

void TControlesConfiguracao::LerWebService(const TMemIniFile& ini) {
  cbxAjustarAut = ini.ReadBool("WebService", "AjustarAut", false);
  ckbDescReforma = ini.ReadBool("WebService", "DescReforma", false);
  edtAguardar = ini.ReadString("WebService", "Aguardar", "0");
  edtTentativas = ini.ReadString("WebService", "Tentativas", "5");
  edtIntervalo = ini.ReadString("WebService", "Intervalo", "0");
  edtTimeoutWS = ini.ReadString("WebService", "Timeout", "5000");
  TemposWebService.AguardarConsultaRet = TempoSeInformado(edtAguardar, true, "Aguardar");
  TemposWebService.Tentativas = TempoSeInformado(edtTentativas, false, "Tentativas");
  TemposWebService.IntervaloTentativas = TempoSeInformado(edtIntervalo, true, "Intervalo");
  edtArquivoCA = ini.ReadString("WebService", "ArquivoCA", "");
  ckbVerificarServidor = ini.ReadBool("WebService", "VerificarServidor", true);
  edtIniServicos = ini.ReadString("WebService", "IniServicos", "");

  cbUF = SelecionarPorTexto(kUFs, ini.ReadString("WebService", "UF", "SP"));
  cbVersaoWS = SelecionarPorTexto(kVersoesWS, ini.ReadString("WebService", "Versao", "2.00"));
  rgTipoAmb = IndiceDeGrupo(ini.ReadInteger("WebService", "Ambiente", 0), kItensAmbiente);

  edtIdToken = ini.ReadString("NFCe", "IdToken", "");
  edtToken = LerIniEmbaralhadoComMarca(ini, "NFCe", "Token", ChaveEmbaralhamento);
  edtNCMPadrao = ini.ReadString("NFCe", "NCMPadrao", "");
  edtUNPadrao = ini.ReadString("NFCe", "UNPadrao", "");

  cbxForcarAjuste = ini.ReadBool("AjustarValores", "NFe", false);

  edtProxyHost = ini.ReadString("Proxy", "Host", "");
  edtProxyPorta = ini.ReadString("Proxy", "Porta", "");
  edtProxyUser = ini.ReadString("Proxy", "User", "");
  edtProxySenha = LerIniEmbaralhado(ini, "Proxy", "Pass", ChaveEmbaralhamento);

  ckbEnviarCNPJContador = ini.ReadBool("Contador", "EnviarCnpj", false);
  edtContabilista = ini.ReadString("Contador", "CnpjCpf", "");
  const TControlesConfiguracao padrao;
  edtVerProc = ini.ReadString("IniNFe", "VerProc", padrao.edtVerProc);
  edtRespTecCNPJ = ini.ReadString("IniNFe", "RespTecCNPJ", padrao.edtRespTecCNPJ);
  edtRespTecContato = ini.ReadString("IniNFe", "RespTecContato", padrao.edtRespTecContato);
  edtRespTecEmail = ini.ReadString("IniNFe", "RespTecEmail", padrao.edtRespTecEmail);
  edtRespTecFone = ini.ReadString("IniNFe", "RespTecFone", padrao.edtRespTecFone);
  edtCNPJBeneficio = ini.ReadString("IniNFe", "CNPJBeneficio", "");
}

void TControlesConfiguracao::LerArquivos(const TMemIniFile& ini, const std::string& pasta_documentos) {
  cbxSalvarArqs = ini.ReadBool("Arquivos", "Salvar", false);
  cbxPastaMensal = ini.ReadBool("Arquivos", "PastaMensal", false);
  cbxAdicionaLiteral = ini.ReadBool("Arquivos", "AddLiteral", false);
  cbxSatMesaAno = ini.ReadBool("Arquivos", "SatMesAno", false);
  cbxEmissaoPathNFe = ini.ReadBool("Arquivos", "EmissaoPathNFe", false);
  cbxSalvaCCeCancelamentoPathEvento = ini.ReadBool("Arquivos", "SalvarCCeCanPathEvento", false);
  cbxSepararPorCNPJ = ini.ReadBool("Arquivos", "SepararPorCNPJ", false);
  cbxSepararporModelo = ini.ReadBool("Arquivos", "SepararPorModelo", false);
  cbxSalvarNFesProcessadas = true;
  for (std::string* campo : {&edtPathNFe, &edtPathCan, &edtPathInu, &edtPathDPEC, &edtPathCCe, &edtPathEvento,
                             &edtPathPDF, &edtPathSAT})
    *campo = pasta_documentos;
}

void TControlesConfiguracao::LerCertificado(const TMemIniFile& ini) {
  cbSSLLib = IndiceDeLista(ini.ReadInteger("Certificado", "SSLLib", 0), kItensSSLLib);
  cbCryptLib = IndiceDeLista(ini.ReadInteger("Certificado", "CryptLib", 0), kItensCryptLib);
  cbHttpLib = IndiceDeLista(ini.ReadInteger("Certificado", "HttpLib", 0), kItensHttpLib);
  cbXmlSignLib = IndiceDeLista(ini.ReadInteger("Certificado", "XmlSignLib", 0), kItensXmlSignLib);
  edtCaminho = ini.ReadString("Certificado", "Caminho", "");
  // The certificate password is kept scrambled, behind its mark; a password typed into the file
  // by hand is taken as it stands and scrambled at the next save.
  edtSenha = LerIniEmbaralhadoComMarca(ini, "Certificado", "Senha", ChaveEmbaralhamento);
  edtNumSerie = ini.ReadString("Certificado", "NumSerie", "");
  // Where the certificate-store back ends look on Linux: a folder of certificate files and the
  // PKCS#11 module of the tokens.
  edtPastaCertificados = ini.ReadString("Certificado", "PastaCertificados", "");
  edtModuloPKCS11 = ini.ReadString("Certificado", "ModuloPKCS11", "");
}

void TControlesConfiguracao::LerImpressoras(const TMemIniFile& ini) {
  cbxImpressora = orvo::rtl::Trim(ini.ReadString("Geral", "Impressora", ""));
  cbxImpressora2 = orvo::rtl::Trim(ini.ReadString("Geral", "Impressora2", ""));
  cbfImpressoraETQ = ini.ReadString("Geral", "ImpressoraETQ", "0");
  cmbModeloImp = ini.ReadString("Geral", "ModeloImp40Col", "");
  edtPortaBalanca = ini.ReadString("Geral", "PortaBalanca", "");
  ckbReceb20Col = ini.ReadBool("Geral", "Receb20Col", false);
}

void TControlesConfiguracao::LerLogos(const TMemIniFile& ini) {
  rgTipoDanfe = IndiceDeGrupo(ini.ReadInteger("Geral", "DANFE", 0), kItensDoisValores);
  edtLogoMarca = ini.ReadString("Geral", "LogoMarca", "");
  edtLogoCpe = ini.ReadString("Geral", "LogoCpe", "");
  edtLogoCpeCarne = ini.ReadString("Geral", "LogoCpeCarne", "");
  edtIBPT = ini.ReadString("Geral", "FonteIBPT", "");
  ckbEmpCpe = ini.ReadBool("Geral", "bEmpCpe", true);
  ckbLogoCpe = ini.ReadBool("Geral", "bLogoCpe", false);
  ckbLogoCpeCarne = ini.ReadBool("Geral", "bLogoCpeCarne", false);
  ckbNaoJuros = ini.ReadBool("Geral", "bNaoJuros", false);
  ckbLogoCpeTroca = ini.ReadBool("Geral", "bLogoCpeTroca", false);
  cbMaiorEsp = ini.ReadBool("Geral", "MaiorEsp", false);
  ckbLayoutVd = ini.ReadBool("Geral", "LayoutOld", false);
}

void TControlesConfiguracao::LerECF(const TMemIniFile& ini, const std::vector<std::string>* portas) {
  cbxModelo = IndiceDeLista(ini.ReadInteger("ECF", "Modelo", 0), kItensModeloECF);
  const int32_t porta = ini.ReadInteger("ECF", "Porta", 0);
  // A port the search did not find now stays the saved choice: only the user's choice changes it.
  cbxPorta = porta < 0 ? -1 : porta;
  cbxPortaTexto = portas != nullptr && cbxPorta >= 0 && cbxPorta < static_cast<int32_t>(portas->size())
                      ? (*portas)[static_cast<size_t>(cbxPorta)]
                      : std::string();
  seTimeOut = ini.ReadString("ECF", "Timeout", "10");
  edtArquivoBemafi32 = ini.ReadString("ECF", "ArquivoBemafi32", "libbemafi32.so");
  edtChaveK1 = LerIniEmbaralhadoComMarca(ini, "ECF", "ChaveK1", ChaveEmbaralhamento);
  edtChaveK2 = LerIniEmbaralhadoComMarca(ini, "ECF", "ChaveK2", ChaveEmbaralhamento);
  edtEcfRazaoSocial = ini.ReadString("ECF", "EmpresaRazaoSocial", "");
  edtEcfEndereco = ini.ReadString("ECF", "EmpresaEndereco", "");
  edtEcfNumero = ini.ReadString("ECF", "EmpresaNumero", "");
  edtEcfComplemento = ini.ReadString("ECF", "EmpresaComplemento", "");
  edtEcfBairro = ini.ReadString("ECF", "EmpresaBairro", "");
  edtEcfCidade = ini.ReadString("ECF", "EmpresaCidade", "");
  edtEcfCEP = ini.ReadString("ECF", "EmpresaCEP", "");
  edtEcfTelefone = ini.ReadString("ECF", "EmpresaTelefone", "");
  edtEcfFax = ini.ReadString("ECF", "EmpresaFax", "");
  edtEcfContato = ini.ReadString("ECF", "EmpresaContato", "");
  edtEcfCodigoMunicipio = ini.ReadString("ECF", "EmpresaCodigoMunicipio", "");
}

void TControlesConfiguracao::LerGaveta(const TMemIniFile& ini) {
  edtPortaGaveta = ini.ReadString("Geral", "PortaGaveta", "");
  ckbLogoCpeRecibo = ini.ReadBool("Geral", "bLogoCpeRecibo", false);
  ckbLogoCpeCond = ini.ReadBool("Geral", "bLogoCpeCond", false);
}

void TControlesConfiguracao::LerDANFE(const TMemIniFile& ini) {
  rgModeloDanfe = IndiceDeGrupo(ini.ReadInteger("DANFE", "Modelo", 0), kItensDoisValores);
  edtSiteEmpresa = ini.ReadString("DANFE", "Site", "");
  edtEmailEmpresa = ini.ReadString("DANFE", "Email", "");
  edtFaxEmpresa = ini.ReadString("DANFE", "Fax", "");
  cbxImpDescPorc = ini.ReadBool("DANFE", "ImpDescPorc", false);
  cbxMostrarPreview = ini.ReadBool("DANFE", "MostraPreview", false);
  edtNumCopia = ini.ReadString("DANFE", "Copias", "1");
  edtNumCopia2 = ini.ReadString("DANFE", "Copias2", "1");
  edtProdPag = ini.ReadString("DANFE", "ProdutosPagina", "0");
  edtEspBorda = ini.ReadString("DANFE", "EspessuraBorda", "1");
  edtFonteRazao = ini.ReadString("DANFE", "FonteRazao", "12");
  edtFonteCampos = ini.ReadString("DANFE", "FonteCampos", "10");
  edtMargemInf = ini.ReadString("DANFE", "Margem", "0,8");
  edtMargemSup = ini.ReadString("DANFE", "MargemSup", "0,8");
  edtMargemDir = ini.ReadString("DANFE", "MargemDir", "0,51");
  edtMargemEsq = ini.ReadString("DANFE", "MargemEsq", "0,6");
  rgCasasDecimaisQtd = IndiceDeGrupo(ini.ReadInteger("DANFE", "DecimaisQTD", 2), kItensDecimaisQtd);
  spedtDecimaisVUnit = ini.ReadInteger("DANFE", "DecimaisValor", 2);
  cbxExibeResumo = ini.ReadBool("DANFE", "ExibeResumo", false);
  cbxImprimirTributos = ini.ReadBool("DANFE", "ImprimirTributosItem", false);
  cbxImpValLiq = ini.ReadBool("DANFE", "ImprimirValLiq", false);
  cbxFormCont = ini.ReadBool("DANFE", "PreImpresso", false);
  cbxMostraStatus = ini.ReadBool("DANFE", "MostrarStatus", true);
  cbxExpandirLogo = ini.ReadBool("DANFE", "ExpandirLogo", false);
  cbxListarPrazo = ini.ReadBool("DANFE", "ListarPrazo", true);
  cbxTextFormas = ini.ReadBool("DANFE", "ListarForma", true);
  rgTipoFonte = IndiceDeGrupo(ini.ReadInteger("DANFE", "Fonte", 0), kItensDoisValores);
  rgLocalCanhoto = IndiceDeGrupo(ini.ReadInteger("DANFE", "LocalCanhoto", 0), kItensDoisValores);

  rgModeloDANFeNFCE = IndiceDeGrupo(ini.ReadInteger("NFCe", "Modelo", 0), kItensDoisValores);
  rgModoImpressaoEvento = IndiceDeGrupo(ini.ReadInteger("NFCe", "ModoImpressaoEvento", 0), kItensDoisValores);
  // Neither pick list has items: nothing can be selected.
  cbMarcaImpressoraESCPOS = IndiceDeLista(ini.ReadInteger("NFCe", "MarcaImpressora", 0), 0);
  cbPortaESCPOS = SelecionarEm({}, ini.ReadString("NFCe", "Porta", "COM1"));
  cbVelocidadeESCPOS = ini.ReadString("NFCe", "Velocidade", "9600");
  sedLinhasEntreCupom = ini.ReadInteger("NFCe", "LinhasEntreCupom", 7);
  cbxImprimirItem1LinhaESCPOS = ini.ReadBool("NFCe", "ImprimirItem1Linha", true);
  cbxImprimirDescAcresItemESCPOS = ini.ReadBool("NFCe", "ImprimirDescAcresItem", true);
}

void TControlesConfiguracao::LerEmail(const TMemIniFile& ini) {
  edtSmtpHost = ini.ReadString("Email", "Host", "");
  edtSmtpPort = ini.ReadString("Email", "Port", "");
  edtSmtpUser = ini.ReadString("Email", "User", "");
  edtSmtpPass = LerIniEmbaralhado(ini, "Email", "Pass", ChaveEmbaralhamento);
  edtEmailAssunto = ini.ReadString("Email", "Assunto", "");
  cbEmailSSL = ini.ReadBool("Email", "SSL", false);
  cbEmailTLS = ini.ReadBool("Email", "TLS", cbEmailSSL);
  ckbEmailFiscal = ini.ReadBool("Email", "UsarFiscal", false);
  rgEmailTipoEnvio = IndiceDeGrupo(ini.ReadInteger("Email", "Tipo", 0), kItensDoisValores);
  mmEmailMsg = MensagemDeHexa(ini.ReadString("Email", "Mensagem", ""));
  edtEmailCopia1 = ini.ReadString("Email", "Copia1", "");
  edtEmailCopia2 = ini.ReadString("Email", "Copia2", "");
  edtEmailArquivar = ini.ReadString("Email", "Arquivar", "");
  edtEmailArquivoCA = ini.ReadString("Email", "ArquivoCA", "");
  ckbEmailVerificarServidor = ini.ReadBool("Email", "VerificarServidor", true);
}

void TControlesConfiguracao::LerNFSe(const TMemIniFile& ini) {
  cbCidades = ini.ReadString("NFSe", "Municipio", "");
  edtCodCidade = ini.ReadString("NFSe", "CodMunicipio", "");
  ckSalvarNfse = ini.ReadBool("NFSe", "SalvarLog", true);
  UsarPadraoNac = ini.ReadBool("NFSe", "UsarPadraoNac", false);
  ckbRetirarAcentosNFSe = ini.ReadBool("NFSe", "RetirarAcentos", true);
  ckbReformaNFSe = ini.ReadBool("NFSe", "Reforma", false);
  ckbRetComp = ini.ReadBool("NFSe", "RetCompleto", false);
  edtPathLogsNfse = ini.ReadString("NFSe", "PathLogsNfse", "");
  edtSchemas = ini.ReadString("NFSe", "Schemas", "");
  rdoAmbiente = IndiceDeGrupo(ini.ReadInteger("NFSe", "Ambiente", 0), kItensAmbiente);
  MetodoEnvio = IndiceDeGrupo(ini.ReadInteger("NFSe", "MetodoEnvio", 0), kItensDoisValores);
  edtNFSeTimeOut = std::to_string(ini.ReadInteger("NFSe", "Timeout", 10));
  edtPrefeiLogo = ini.ReadString("NFSe", "Logo", "");
  edtIniCfg = ini.ReadString("NFSe", "IniCfg", "");
  edtIniProv = ini.ReadString("NFSe", "IniProv", "");
  edtPrestLogo = ini.ReadString("NFSe", "PrestLogo", "");
  edtPrefeitura = ini.ReadString("NFSe", "Prefeitura", "");
  edtNFSeWSUsuario = ini.ReadString("NFSe", "WSUsuario", kUsuarioWebServiceNFSePadrao);
  edtNFSeWSSenha = ini.ValueExists("NFSe", "WSSenha")
                       ? LerIniEmbaralhado(ini, "NFSe", "WSSenha", ChaveEmbaralhamento)
                       : std::string(kSenhaWebServiceNFSePadrao);
  edtNFSeWSChaveAcesso = LerIniEmbaralhadoComMarca(ini, "NFSe", "WSChaveAcesso", ChaveEmbaralhamento);
  edtNFSeWSChaveAutoriz = LerIniEmbaralhadoComMarca(ini, "NFSe", "WSChaveAutoriz", ChaveEmbaralhamento);
  edtNFSeWSFraseSecr = LerIniEmbaralhadoComMarca(ini, "NFSe", "WSFraseSecr", ChaveEmbaralhamento);
  edtNFSeCNPJPrefeitura = ini.ReadString("NFSe", "CNPJPrefeitura", "");
}

void TControlesConfiguracao::LerSAT(const TMemIniFile& ini) {
  edNomeDLL = ini.ReadString("SAT", "NomeDLL", kNomeDLLPadraoSAT);
  edtCodigoAtivacao = LerIniEmbaralhadoComMarca(ini, "SAT", "CodAtivacao", ChaveEmbaralhamento);
  seNumeroCaixa = ini.ReadString("SAT", "NumCaixa", "1");
  cbxAmbiente = IndiceDeGrupo(ini.ReadInteger("SAT", "Ambiente", 0), kItensDoisValores);
  sfeVersaoEnt = ini.ReadString("SAT", "VersaoEnt", "0,06");
  sePagCod = std::to_string(ini.ReadInteger("SAT", "PagCod", 0));
  edtSwHAssinatura = ini.ReadString("SAT", "Assinatura", "");
  edtCnpjSw = ini.ReadString("SAT", "CnpjSw", kCnpjSoftwareHousePadrao);
  ckTef = ini.ReadBool("SAT", "TEF", false);
  ckTefSeparado = ini.ReadBool("SAT", "TEFSeparado", false);
  ckbArredondar = ini.ReadBool("SAT", "Arredondar", true);
  ckEmulador = ini.ReadBool("SAT", "Emulador", false);
  TipoDllSat = IndiceDeGrupo(ini.ReadInteger("SAT", "TipoDllSat", 0), kItensDoisValores);
}

void TControlesConfiguracao::AtualizarHashSenha() {
  if (cbSenha && !edSenha.empty() && edSenha != kSenhaOculta) fsHashSenha = HashDaSenha(edSenha);
}

void TControlesConfiguracao::Gravar(TMemIniFile& ini, std::vector<std::string>& ilegiveis) const {
  // The hash as eight characters, zeros on the left of the decimal text (-1 gives
  // "000000-1"), scrambled.
  std::string hash = std::to_string(fsHashSenha);
  if (hash.size() < 8) hash.insert(0, 8 - hash.size(), '0');
  GravarIniEmbaralhado(ini, kMonitor, "HashSenha", ChaveEmbaralhamento, hash);
  // A lock taken off also drops the older plain password, which would lock the pages again at
  // the next read.
  if (fsHashSenha < 1 && ini.ValueExists(kMonitor, "Senha")) ini.DeleteKey(kMonitor, "Senha");
  // A blank port is the intake's own, 3434.
  if (orvo::rtl::Trim(edPortaTCP).empty())
    ini.WriteInteger(kMonitor, "TCP_Porta", 3434);
  else
    GravarInteiroDoCampo(ini, kMonitor, "TCP_Porta", edPortaTCP, ilegiveis);
  ini.WriteInteger(kMonitor, "Conexoes_Simultaneas", sedConexoesTCP);
  ini.WriteInteger(kMonitor, "Intervalo", sedIntervalo);
  ini.WriteInteger(kMonitor, "Linhas_Log", sedLogLinhas);
  ini.WriteString(kMonitor, "Arquivo_Log_Comp", edLogComp);
  ini.WriteBool(kMonitor, "Gravar_Log_Comp", cbLogComp);
  ini.WriteInteger(kMonitor, "Linhas_Log_Comp", sedLogLinhasComp);
  ini.WriteBool(kMonitor, "Modo_TCP", rbTCP);
  ini.WriteBool(kMonitor, "Modo_TXT", rbTXT);
  ini.WriteBool(kMonitor, "MonitorarPasta", cbMonitorarPasta);
  // In folder mode the two fields name folders.
  ini.WriteString(kMonitor, "TXT_Entrada", cbMonitorarPasta ? PastaComBarraFinal(edEntTXT) : edEntTXT);
  ini.WriteString(kMonitor, "TXT_Saida", cbMonitorarPasta ? PastaComBarraFinal(edSaiTXT) : edSaiTXT);
  ini.WriteBool(kMonitor, "Gravar_Log", cbLog);
  ini.WriteString(kMonitor, "Arquivo_Log", edLogArq);
  ini.WriteBool(kMonitor, "Uma_Instancia", cbUmaInstancia);
  ini.WriteBool(kMonitor, "ModoXML", cbModoXML);
  ini.WriteBool(kMonitor, "IgnorarComandoModoEmissao", cbModoEmissao);

  ini.WriteInteger("Geral", "FormaEmissao", rgFormaEmissao);
  ini.WriteBool("Geral", "Salvar", ckSalvar);
  ini.WriteString("Geral", "PathSalvar", edtPathLogs);
  GravarImpressorasGeral(*this, ini);

  ini.WriteString("WebService", "UF", cbUF);
  ini.WriteInteger("WebService", "Ambiente", rgTipoAmb);
  ini.WriteString("WebService", "Versao", cbVersaoWS);
  ini.WriteBool("WebService", "AjustarAut", cbxAjustarAut);
  ini.WriteBool("WebService", "DescReforma", ckbDescReforma);
  ini.WriteString("WebService", "Aguardar", edtAguardar);
  ini.WriteString("WebService", "Tentativas", edtTentativas);
  ini.WriteString("WebService", "Intervalo", edtIntervalo);
  ini.WriteString("WebService", "Timeout", orvo::rtl::Trim(edtTimeoutWS));
  ini.WriteString("WebService", "ArquivoCA", edtArquivoCA);
  ini.WriteBool("WebService", "VerificarServidor", ckbVerificarServidor);
  ini.WriteString("WebService", "IniServicos", edtIniServicos);

  ini.WriteString("Proxy", "Host", edtProxyHost);
  ini.WriteString("Proxy", "Porta", edtProxyPorta);
  ini.WriteString("Proxy", "User", edtProxyUser);
  GravarIniEmbaralhado(ini, "Proxy", "Pass", ChaveEmbaralhamento, edtProxySenha);

  ini.WriteString("NFCe", "IdToken", edtIdToken);
  GravarIniEmbaralhadoComMarca(ini, "NFCe", "Token", ChaveEmbaralhamento, edtToken);
  ini.WriteString("NFCe", "NCMPadrao", edtNCMPadrao);
  ini.WriteString("NFCe", "UNPadrao", edtUNPadrao);
  GravarImpressaoNFCe(*this, ini);

  ini.WriteBool("AjustarValores", "NFe", cbxForcarAjuste);

  ini.WriteInteger("Certificado", "SSLLib", cbSSLLib);
  ini.WriteInteger("Certificado", "CryptLib", cbCryptLib);
  ini.WriteInteger("Certificado", "HttpLib", cbHttpLib);
  ini.WriteInteger("Certificado", "XmlSignLib", cbXmlSignLib);
  ini.WriteString("Certificado", "Caminho", edtCaminho);
  GravarIniEmbaralhadoComMarca(ini, "Certificado", "Senha", ChaveEmbaralhamento, edtSenha);
  ini.WriteString("Certificado", "NumSerie", edtNumSerie);
  ini.WriteString("Certificado", "PastaCertificados", edtPastaCertificados);
  ini.WriteString("Certificado", "ModuloPKCS11", edtModuloPKCS11);

  ini.WriteBool("Arquivos", "Salvar", cbxSalvarArqs);
  ini.WriteBool("Arquivos", "PastaMensal", cbxPastaMensal);
  ini.WriteBool("Arquivos", "AddLiteral", cbxAdicionaLiteral);
  ini.WriteBool("Arquivos", "SatMesAno", cbxSatMesaAno);
  ini.WriteBool("Arquivos", "EmissaoPathNFe", cbxEmissaoPathNFe);
  ini.WriteBool("Arquivos", "SalvarCCeCanPathEvento", cbxSalvaCCeCancelamentoPathEvento);
  ini.WriteBool("Arquivos", "SepararPorCNPJ", cbxSepararPorCNPJ);
  ini.WriteBool("Arquivos", "SepararPorModelo", cbxSepararporModelo);
  ini.WriteBool("Arquivos", "SalvarApenasNFesAutorizadas", cbxSalvarNFesProcessadas);
  ini.WriteString("Arquivos", "PathNFe", edtPathNFe);
  ini.WriteString("Arquivos", "PathCan", edtPathCan);
  ini.WriteString("Arquivos", "PathInu", edtPathInu);
  ini.WriteString("Arquivos", "PathDPEC", edtPathDPEC);
  ini.WriteString("Arquivos", "PathCCe", edtPathCCe);
  ini.WriteString("Arquivos", "PathEvento", edtPathEvento);
  ini.WriteString("Arquivos", "PathPDF", edtPathPDF);
  ini.WriteString("Arquivos", "PathSAT", edtPathSAT);

  GravarDemaisSecoes(*this, ini, ilegiveis);
  ini.WriteBool("Contador", "EnviarCnpj", ckbEnviarCNPJContador);
  ini.WriteString("Contador", "CnpjCpf", edtContabilista);
  ini.WriteString("IniNFe", "VerProc", edtVerProc);
  ini.WriteString("IniNFe", "RespTecCNPJ", edtRespTecCNPJ);
  ini.WriteString("IniNFe", "RespTecContato", edtRespTecContato);
  ini.WriteString("IniNFe", "RespTecEmail", edtRespTecEmail);
  ini.WriteString("IniNFe", "RespTecFone", edtRespTecFone);
  ini.WriteString("IniNFe", "CNPJBeneficio", edtCNPJBeneficio);

  ini.WriteString("Contador", "Nome", edtContabilNome);
  ini.WriteString("Contador", "Responsavel", edtContabilResp);
  ini.WriteString("Contador", "Email1", edtContabilMail1);
  ini.WriteString("Contador", "Email2", edtContabilMail2);
  ini.WriteString("Empresa", "Cnpj", edtEmpresaCnpj);
  ini.WriteString("Empresa", "Razao", edtEmpresaRazao);
  ini.WriteString("Empresa", "Fantasia", edtEmpresFant);
  ini.WriteString("Empresa", "Identificador", edtIdentificador);
  ini.WriteString("Agendador", "Dia", cbfDiaNfp);
  ini.WriteBool("Agendador", "Ativo", ckbEnviarNFP);
  ini.WriteString("Agendador", "UrlArquivos", edtUrlArquivosNFP);
  ini.WriteString("Agendador", "UrlImagens", edtUrlImagensNFP);
  ini.WriteString("Agendador", "SmtpHost", edtSmtpFiscalHost);
  ini.WriteString("Agendador", "SmtpUser", edtSmtpFiscalUser);
  GravarIniEmbaralhado(ini, "Agendador", "SmtpPass", ChaveEmbaralhamento, edtSmtpFiscalPass);
}

void TControlesConfiguracao::LerArquivoFiscal(const TMemIniFile& ini) {
  const TControlesConfiguracao padrao;
  edtContabilNome = ini.ReadString("Contador", "Nome", "");
  edtContabilResp = ini.ReadString("Contador", "Responsavel", "");
  edtContabilMail1 = ini.ReadString("Contador", "Email1", "");
  edtContabilMail2 = ini.ReadString("Contador", "Email2", "");
  edtEmpresaCnpj = ini.ReadString("Empresa", "Cnpj", "");
  edtEmpresaRazao = ini.ReadString("Empresa", "Razao", "");
  edtEmpresFant = ini.ReadString("Empresa", "Fantasia", "");
  edtIdentificador = ini.ReadString("Empresa", "Identificador", "");
  cbfDiaNfp = ini.ReadString("Agendador", "Dia", padrao.cbfDiaNfp);
  ckbEnviarNFP = ini.ReadBool("Agendador", "Ativo", false);
  edtUrlArquivosNFP = ini.ReadString("Agendador", "UrlArquivos", padrao.edtUrlArquivosNFP);
  edtUrlImagensNFP = ini.ReadString("Agendador", "UrlImagens", padrao.edtUrlImagensNFP);
  edtSmtpFiscalHost = ini.ReadString("Agendador", "SmtpHost", padrao.edtSmtpFiscalHost);
  edtSmtpFiscalUser = ini.ReadString("Agendador", "SmtpUser", padrao.edtSmtpFiscalUser);
  edtSmtpFiscalPass = LerIniEmbaralhado(ini, "Agendador", "SmtpPass", ChaveEmbaralhamento);
}

}  // namespace orvo::monitor
