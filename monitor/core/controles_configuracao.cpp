#include "monitor/core/controles_configuracao.h"

#include <algorithm>
#include <array>

#include "foundation/util_bytes.h"
#include "monitor/core/util_unit.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/ini_files.h"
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

std::optional<int32_t> TempoSeInformado(const std::string& campo, bool em_milissegundos) {
  if (campo.empty()) return std::nullopt;
  return em_milissegundos ? MilissegundosDoCampo(campo) : InteiroDoCampo(campo);
}

std::string PastaComBarraFinal(std::string pasta) {
  pasta = orvo::rtl::Trim(pasta);
  if (!pasta.empty() && pasta.back() != '/') pasta += '/';
  return pasta;
}

constexpr const char* kMonitor = "VestrelNFe";

}  // namespace

int32_t InteiroDoCampo(std::string_view campo) {
  return orvo::rtl::StrToInt(campo);
}

int32_t MilissegundosDoCampo(std::string_view campo) {
  const int32_t valor = InteiroDoCampo(campo);
  // A large negative number wraps as the 32-bit product does.
  return valor < 1000 ? static_cast<int32_t>(static_cast<int64_t>(valor) * 1000) : valor;
}

int32_t HashDaSenha(std::string_view senha) {
  return orvo::foundation::CalcularCrc16(orvo::foundation::TextoParaAnsi(senha));
}

void TControlesConfiguracao::LerTrava(const TMemIniFile& ini) {
  int32_t hash = -1;
  if (!orvo::rtl::TryStrToInt(LerIniEmbaralhado(ini, kMonitor, "HashSenha", ChaveEmbaralhamento), hash)) hash = -1;
  fsHashSenha = hash;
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
  TemposWebService.AguardarConsultaRet = TempoSeInformado(edtAguardar, true);
  TemposWebService.Tentativas = TempoSeInformado(edtTentativas, false);
  TemposWebService.IntervaloTentativas = TempoSeInformado(edtIntervalo, true);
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
  edtSenha = ini.ReadString("Certificado", "Senha", "");
  edtNumSerie = ini.ReadString("Certificado", "NumSerie", "");
  // Where the certificate-store back ends look on Linux: a folder of certificate files and the
  // PKCS#11 module of the tokens.
  edtPastaCertificados = ini.ReadString("Certificado", "PastaCertificados", "");
  edtModuloPKCS11 = ini.ReadString("Certificado", "ModuloPKCS11", "");
}

void TControlesConfiguracao::AtualizarHashSenha() {
  if (cbSenha && !edSenha.empty() && edSenha != kSenhaOculta) fsHashSenha = HashDaSenha(edSenha);
}

void TControlesConfiguracao::Gravar(TMemIniFile& ini) const {
  // The hash as eight characters, zeros on the left of the decimal text (-1 gives
  // "000000-1"), scrambled.
  std::string hash = std::to_string(fsHashSenha);
  if (hash.size() < 8) hash.insert(0, 8 - hash.size(), '0');
  GravarIniEmbaralhado(ini, kMonitor, "HashSenha", ChaveEmbaralhamento, hash);
  int32_t porta = 0;
  ini.WriteInteger(kMonitor, "TCP_Porta", orvo::rtl::TryStrToInt(edPortaTCP, porta) ? porta : 3434);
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

  ini.WriteString("WebService", "UF", cbUF);
  ini.WriteInteger("WebService", "Ambiente", rgTipoAmb);
  ini.WriteString("WebService", "Versao", cbVersaoWS);
  ini.WriteBool("WebService", "AjustarAut", cbxAjustarAut);
  ini.WriteBool("WebService", "DescReforma", ckbDescReforma);
  ini.WriteString("WebService", "Aguardar", edtAguardar);
  ini.WriteString("WebService", "Tentativas", edtTentativas);
  ini.WriteString("WebService", "Intervalo", edtIntervalo);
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

  ini.WriteBool("AjustarValores", "NFe", cbxForcarAjuste);

  ini.WriteInteger("Certificado", "SSLLib", cbSSLLib);
  ini.WriteInteger("Certificado", "CryptLib", cbCryptLib);
  ini.WriteInteger("Certificado", "HttpLib", cbHttpLib);
  ini.WriteInteger("Certificado", "XmlSignLib", cbXmlSignLib);
  ini.WriteString("Certificado", "Caminho", edtCaminho);
  ini.WriteString("Certificado", "Senha", edtSenha);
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

  ini.WriteBool("Contador", "EnviarCnpj", ckbEnviarCNPJContador);
  ini.WriteString("Contador", "CnpjCpf", edtContabilista);
  ini.WriteString("IniNFe", "VerProc", edtVerProc);
  ini.WriteString("IniNFe", "RespTecCNPJ", edtRespTecCNPJ);
  ini.WriteString("IniNFe", "RespTecContato", edtRespTecContato);
  ini.WriteString("IniNFe", "RespTecEmail", edtRespTecEmail);
  ini.WriteString("IniNFe", "RespTecFone", edtRespTecFone);
  ini.WriteString("IniNFe", "CNPJBeneficio", edtCNPJBeneficio);
}

}  // namespace orvo::monitor
