// boleto/boleto_ini.cpp
#include "boleto/boleto_ini.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>

#include "dfe/dfe_configuracoes.h"
#include "foundation/util_bytes.h"
#include "foundation/util_datetime.h"
#include "foundation/util_filesio.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::boleto {

namespace {

using rtl::TMemIniFile;

// The INI's sections stop at this many NF-e of one title: a text can name only so many, and a
// reading that does not advance must still end.
constexpr int kMaximoNFePorTitulo = 999;

std::string Texto(const TMemIniFile& ini, std::string_view secao, std::string_view chave, const std::string& padrao) {
  return ini.ReadString(secao, chave, padrao);
}

// A key's text, trimmed, when it is there and not blank: an absent or blank key keeps its
// default, while a text that is no value of its kind refuses the file naming the section, the key
// and the text ("[Titulo1] ValorDocumento="1O,00": não é um número"), never a 0 or a default in
// its place.
std::optional<std::string> Preenchido(const TMemIniFile& ini, std::string_view secao, std::string_view chave) {
  const std::string* v = ini.FindValue(secao, chave);
  if (v == nullptr) return std::nullopt;
  std::string texto = rtl::Trim(*v);
  if (texto.empty()) return std::nullopt;
  return texto;
}

[[noreturn]] void Recusar(std::string_view secao, std::string_view chave, std::string_view valor,
                          std::string_view motivo) {
  throw EOrvoBoleto("[" + std::string(secao) + "] " + std::string(chave) + "=\"" + std::string(valor) +
                    "\": " + std::string(motivo));
}

// Decimal digits, a "-" before them allowed, within 32 bits.
int Inteiro(const TMemIniFile& ini, std::string_view secao, std::string_view chave, int padrao) {
  const std::optional<std::string> texto = Preenchido(ini, secao, chave);
  if (!texto) return padrao;
  int32_t valor = 0;
  const bool digitos = texto->find_first_not_of("0123456789", (*texto)[0] == '-' ? 1 : 0) == std::string::npos &&
                       *texto != "-";
  if (!digitos || !rtl::TryStrToInt(*texto, valor)) foundation::ErroInteiroDoIni(secao, chave, *texto);
  return valor;
}

// 0 is false, any other integer true.
bool Logico(const TMemIniFile& ini, std::string_view secao, std::string_view chave, bool padrao) {
  const std::optional<std::string> texto = Preenchido(ini, secao, chave);
  if (!texto) return padrao;
  int32_t valor = 0;
  if (!rtl::TryStrToInt(*texto, valor)) Recusar(secao, chave, *texto, "não é 0 nem 1");
  return valor != 0;
}

// A code of one of the component's lists, numbered from 0 to `ultimo`.
template <class E>
E Codigo(const TMemIniFile& ini, std::string_view secao, std::string_view chave, int padrao, E ultimo) {
  const int valor = Inteiro(ini, secao, chave, padrao);
  const int maior = static_cast<int>(ultimo);
  if (valor < 0 || valor > maior)
    Recusar(secao, chave, Preenchido(ini, secao, chave).value_or(std::to_string(valor)),
            "não é um código aceito (0 a " + std::to_string(maior) + ")");
  return static_cast<E>(valor);
}

// Amounts with the decimal comma ("." read too, the earlier marks thousands marks).
double Valor(const TMemIniFile& ini, std::string_view secao, std::string_view chave, double padrao) {
  const std::optional<std::string> texto = Preenchido(ini, secao, chave);
  if (!texto) return padrao;
  return foundation::DecimalDoTextoDoIni(secao, chave, *texto, padrao);
}

// A date "dd/mm/yyyy" of a text.
TDateTime DataDoTexto(std::string_view secao, std::string_view chave, const std::string& texto) {
  const TDateTime data = foundation::TextoParaDataHoraOuPadrao(texto, "dd/mm/yyyy", std::numeric_limits<double>::quiet_NaN());
  if (std::isnan(data)) foundation::ErroDataDoIni(secao, chave, texto);
  return data;
}

// Dates "dd/mm/yyyy".
TDateTime Data(const TMemIniFile& ini, std::string_view secao, std::string_view chave, TDateTime padrao) {
  const std::optional<std::string> texto = Preenchido(ini, secao, chave);
  return texto ? DataDoTexto(secao, chave, *texto) : padrao;
}

std::string DataTexto(TDateTime d) { return foundation::DataParaTexto(d, "dd/mm/yyyy"); }
std::string ValorTexto(double v) { return foundation::FormatarNumeroBrasil(v, "0.00"); }

// Lines of a "|"-separated value.
void Linhas(rtl::TStringList& lista, const std::string& valor) {
  lista.Clear();
  if (valor.empty()) return;
  size_t inicio = 0;
  for (;;) {
    const size_t fim = valor.find('|', inicio);
    lista.Add(valor.substr(inicio, fim == std::string::npos ? std::string::npos : fim - inicio));
    if (fim == std::string::npos) break;
    inicio = fim + 1;
  }
}

std::string Juntar(const rtl::TStringList& lista) {
  std::string r;
  for (int i = 0; i < lista.Count(); ++i) r += (i ? "|" : "") + lista[i];
  return r;
}

template <class E>
E Enum(int valor) {
  return static_cast<E>(valor);
}

std::string Segredo(const std::string& guardado) {
  return foundation::DesembaralharSegredo(guardado, dfe::ChaveCryptINIPadrao());
}

bool LerCedente(TOrvoBoleto& b, const TMemIniFile& ini, TOrvoBolLayOut* layout) {
  const char* s = "CEDENTE";
  if (!ini.SectionExists(s)) return false;
  TOrvoCedente& c = b.Cedente();
  const int tipoPessoa = Inteiro(ini, s, "TipoPessoa", 1);
  c.TipoInscricao = Inteiro(ini, s, "TipoInscricao", tipoPessoa) == 0 ? TOrvoPessoaCedente::pFisica
                                                                      : TOrvoPessoaCedente::pJuridica;
  c.Nome = Texto(ini, s, "Nome", c.Nome);
  c.FantasiaCedente = Texto(ini, s, "FantasiaCedente", c.FantasiaCedente);
  const std::string doc = Texto(ini, s, "CNPJCPF", c.CNPJCPF());
  c.SetCNPJCPF(doc);
  c.Logradouro = Texto(ini, s, "Logradouro", c.Logradouro);
  c.NumeroRes = Texto(ini, s, "Numero", c.NumeroRes);
  c.Bairro = Texto(ini, s, "Bairro", c.Bairro);
  c.Cidade = Texto(ini, s, "Cidade", c.Cidade);
  c.CEP = Texto(ini, s, "CEP", c.CEP);
  c.Complemento = Texto(ini, s, "Complemento", c.Complemento);
  c.UF = Texto(ini, s, "UF", c.UF);
  c.Telefone = Texto(ini, s, "Telefone", c.Telefone);
  c.CodigoCedente = Texto(ini, s, "CodigoCedente", c.CodigoCedente);
  c.Modalidade = Texto(ini, s, "MODALIDADE", c.Modalidade);
  c.CodigoTransmissao = Texto(ini, s, "CODTRANSMISSAO", c.CodigoTransmissao);
  c.Convenio = Texto(ini, s, "CONVENIO", c.Convenio);
  c.CaracTitulo = Codigo(ini, s, "CaracTitulo", static_cast<int>(c.CaracTitulo), TOrvoCaracTitulo::tcDiretaEspecial);
  c.TipoCarteira = Codigo(ini, s, "TipoCarteira", static_cast<int>(c.TipoCarteira), TOrvoTipoCarteira::tctEletronica);
  c.TipoDocumento = Inteiro(ini, s, "TipoDocumento", c.TipoDocumento);
  c.DigitoVerificadorAgenciaConta = Texto(ini, s, "DigitoVerificadorAgenciaConta", c.DigitoVerificadorAgenciaConta);
  c.IdentDistribuicao =
      Codigo(ini, s, "IdentDistribuicao", static_cast<int>(c.IdentDistribuicao), TOrvoIdentDistribuicao::tbClienteDistribui);
  c.Operacao = Texto(ini, s, "Operacao", c.Operacao);
  c.CodigoFlash = Texto(ini, s, "CodigoFlash", c.CodigoFlash);
  c.IntegradoraBoleto =
      Codigo(ini, s, "IntegradoraBoleto", static_cast<int>(c.IntegradoraBoleto), TOrvoIntegradoraBoleto::tibKobana);
  c.PIX().Chave = Texto(ini, s, "PIX.Chave", "");
  c.PIX().TipoChavePIX = Codigo(ini, s, "PIX.TipoChavePIX", 0, TOrvoPIXTipoChave::tchAleatoria);
  if (layout != nullptr) *layout = Codigo(ini, s, "LAYOUTBOL", static_cast<int>(*layout), TOrvoBolLayOut::lCarneA5);
  c.ResponEmissao = Codigo(ini, s, "RespEmis", static_cast<int>(c.ResponEmissao), TOrvoResponEmissao::tbBancoPreEmite);
  return true;
}

void LerOpcoesDoBanco(TOrvoBoleto& b, const TMemIniFile& ini, bool soExistentes) {
  const char* s = "BANCO";
  auto booleano = [&](const char* chave, bool& campo) {
    if (!soExistentes || ini.ValueExists(s, chave)) campo = Logico(ini, s, chave, campo);
  };
  if (!soExistentes || ini.ValueExists(s, "PrefixArqRemessa"))
    b.PrefixArqRemessa = Texto(ini, s, "PrefixArqRemessa", b.PrefixArqRemessa);
  booleano("Homologacao", b.Homologacao);
  booleano("ImprimirMensagemPadrao", b.ImprimirMensagemPadrao);
  booleano("LeCedenteRetorno", b.LeCedenteRetorno);
  booleano("LerNossoNumeroCompleto", b.LerNossoNumeroCompleto);
  booleano("RemoveAcentosArqRemessa", b.RemoveAcentosArqRemessa);
}

void ExigirBanco(TOrvoBoleto& b) {
  if (rtl::Trim(b.Banco().Nome()) == "Não definido")
    throw EOrvoBoleto("Banco não definido ou não implementado no OrvoBoleto!");
}

bool LerBanco(TOrvoBoleto& b, const TMemIniFile& ini) {
  const char* s = "BANCO";
  if (ini.SectionExists("BoletoConfig")) LerOpcoesDoBanco(b, ini, false);
  if (!ini.SectionExists(s)) return false;
  const int numero = Inteiro(ini, s, "Numero", 0);
  const int tipoCobranca = Inteiro(ini, s, "TipoCobranca", 0);
  const int indice = Inteiro(ini, s, "IndiceOrvo", tipoCobranca);
  const int cnab = Inteiro(ini, s, "CNAB", static_cast<int>(b.LayoutRemessa));
  const int correspondente = Inteiro(ini, s, "NumeroCorrespondente", 0);
  const int versaoArquivo = Inteiro(ini, s, "VersaoArquivo", 0);
  const int versaoLote = Inteiro(ini, s, "VersaoLote", 0);
  const std::string key = Texto(ini, s, "KeySoftwareHouse", "");
  const std::string local = Texto(ini, s, "LocalPagamento", "");
  if (!local.empty()) b.Banco().SetLocalPagamento(local);
  const std::string orientacoes = Texto(ini, s, "OrientacoesBanco", "");
  if (!orientacoes.empty()) Linhas(b.Banco().OrientacoesBanco(), orientacoes);
  b.Banco().SetCasasDecimaisMoraJuros(Inteiro(ini, s, "CasasDecimaisMoraJuros", b.Banco().CasasDecimaisMoraJuros()));
  const std::string densidade = Texto(ini, s, "DensidadeGravacao", b.Banco().DensidadeGravacao());
  b.Banco().CIP = Texto(ini, s, "CIP", b.Banco().CIP);
  LerOpcoesDoBanco(b, ini, true);

  b.LayoutRemessa = cnab == 0 ? c240 : c400;
  if (indice >= 1) {
    if (indice >= static_cast<int>(LinhasBancos().size())) throw EOrvoBoleto("IndiceOrvo inválido: " + std::to_string(indice));
    b.Banco().SetTipoCobranca(Enum<TOrvoTipoCobranca>(indice));
  } else if (numero > 0) {
    try {
      b.Banco().SetTipoCobranca(b.GetTipoCobranca(numero, ""));
    } catch (const rtl::EConvertError&) {
      // A number several layouts share (637 Sofisa, 643 Pine) is told apart by a portfolio the
      // section does not give: the layout is chosen by its index.
      throw EOrvoBoleto("[BANCO] Numero=\"" + std::to_string(numero) +
                        "\": o número é de mais de um leiaute, que a carteira escolhe: informe o IndiceOrvo");
    }
  }
  ExigirBanco(b);
  (void)correspondente;  // the bank's correspondent number is fixed by its layout
  if (versaoArquivo != 0) b.Banco().SetLayoutVersaoArquivo(versaoArquivo);
  if (versaoLote > 0) b.Banco().SetLayoutVersaoLote(versaoLote);
  if (!densidade.empty()) b.Banco().SetDensidadeGravacao(densidade);
  if (!key.empty()) b.KeySoftwareHouse = key;
  return true;
}

bool LerConta(TOrvoBoleto& b, const TMemIniFile& ini) {
  const char* s = "CONTA";
  if (!ini.SectionExists(s)) return false;
  TOrvoCedente& c = b.Cedente();
  c.SetConta(Texto(ini, s, "Conta", c.Conta()));
  c.ContaDigito = Texto(ini, s, "DigitoConta", c.ContaDigito);
  c.SetAgencia(Texto(ini, s, "Agencia", c.Agencia()));
  c.AgenciaDigito = Texto(ini, s, "DigitoAgencia", c.AgenciaDigito);
  c.DigitoVerificadorAgenciaConta = Texto(ini, s, "DigitoVerificadorAgenciaConta", c.DigitoVerificadorAgenciaConta);
  return true;
}

void LerArquivos(TOrvoBoleto& b, const TMemIniFile& ini) {
  const char* s = "ARQUIVOS";
  if (!ini.SectionExists(s)) return;
  TOrvoArquivos& a = b.Configuracoes().Arquivos();
  a.LogNivel = Codigo(ini, s, "LogNivel", static_cast<int>(a.LogNivel), TNivelLog::logParanoico);
  a.PathGravarRegistro = Texto(ini, s, "PathGravarRegistro", a.PathGravarRegistro);
  a.NomeArquivoLog = Texto(ini, s, "NomeArquivoLog", a.NomeArquivoLog);
}

bool LerWebService(TOrvoBoleto& b, const TMemIniFile& ini) {
  const char* s = "WEBSERVICE";
  if (!ini.SectionExists(s)) return false;
  TOrvoCedenteWS& ws = b.Cedente().CedenteWS();
  TOrvoWebService& w = b.Configuracoes().WebService();
  ws.ClientID = Segredo(Texto(ini, s, "ClientID", ws.ClientID));
  ws.ClientSecret = Segredo(Texto(ini, s, "ClientSecret", ws.ClientSecret));
  ws.KeyUser = Segredo(Texto(ini, s, "KeyUser", ws.KeyUser));
  ws.IndicadorPix = Logico(ini, s, "IndicadorPix", ws.IndicadorPix);
  ws.Scope = Texto(ini, s, "Scope", ws.Scope);
  w.UseCertificateHTTP = Logico(ini, s, "UseCertificateHTTP", w.UseCertificateHTTP);
  w.Ambiente = Codigo(ini, s, "Ambiente", static_cast<int>(w.Ambiente), TTipoAmbienteWS::tawsSandBox);
  w.SetSSLHttpLib(Codigo(ini, s, "SSLHttpLib", static_cast<int>(w.SSLHttpLib()), dfe::httpIndy));
  w.SetSSLCryptLib(Codigo(ini, s, "SSLCryptLib", static_cast<int>(w.SSLCryptLib()), dfe::cryCNGCrypt));
  w.SetSSLXmlSignLib(Codigo(ini, s, "SSLXmlSignLib", static_cast<int>(w.SSLXmlSignLib()), dfe::xsLibXml2));
  w.SSLType = Codigo(ini, s, "SSLType", static_cast<int>(w.SSLType), dfe::LT_SSHv2);
  w.VersaoDF = Texto(ini, s, "VersaoDF", w.VersaoDF);
  if (const std::string* senha = ini.FindValue(s, "Senha")) w.SetSenha(Segredo(*senha));
  if (ini.ValueExists(s, "ArquivoCRT")) w.ArquivoCRT = Texto(ini, s, "ArquivoCRT", w.ArquivoCRT);
  if (ini.ValueExists(s, "ArquivoKEY")) w.ArquivoKEY = Texto(ini, s, "ArquivoKEY", w.ArquivoKEY);
  if (ini.ValueExists(s, "ArquivoPFX")) w.SetArquivoPFX(Texto(ini, s, "ArquivoPFX", w.ArquivoPFX()));
  return true;
}

void LerNFes(TOrvoTitulo& t, const TMemIniFile& ini, int n) {
  const std::string base = "NFe" + std::to_string(n);
  if (!ini.SectionExists(base) && !ini.SectionExists(base + "-1")) return;
  // A bare [NFeN] is one NF-e, read once; numbered sections [NFeN-1], [NFeN-2]... follow it.
  bool baseLida = false;
  for (int j = 1; j <= kMaximoNFePorTitulo; ++j) {
    std::string secao = base;
    std::string chave = baseLida ? "FIM" : Texto(ini, secao, "ChaveNFe", "FIM");
    if (chave == "FIM") {
      secao = base + "-" + std::to_string(j - (baseLida ? 1 : 0));
      chave = Texto(ini, secao, "ChaveNFe", "FIM");
    } else {
      baseLida = true;
    }
    if (chave == "FIM" || chave.empty()) break;
    TOrvoDadosNFe& nfe = *t.CriarNFeNaLista();
    nfe.NumNFe = Texto(ini, secao, "NumNFe", "");
    nfe.ValorNFe = Valor(ini, secao, "ValorNFe", 0);
    nfe.EmissaoNFe = Data(ini, secao, "EmissaoNFe", 0);
    nfe.ChaveNFe = chave;
  }
}

void LerTitulo(TOrvoBoleto& b, const TMemIniFile& ini, const std::string& s, int n) {
  TOrvoTitulo& t = *b.CriarTituloNaLista();
  const std::string mensagem = Texto(ini, s, "Mensagem", "");
  const std::string detalhamento = Texto(ini, s, "Detalhamento", "");
  const std::string informativo = Texto(ini, s, "Informativo", "");
  t.Aceite = Codigo(ini, s, "Aceite", 1, TOrvoAceiteTitulo::atNao);
  t.Sacado().Pessoa = Codigo(ini, s, "Sacado.Pessoa", 2, TOrvoPessoa::pNenhum);
  t.OcorrenciaOriginal().Tipo = Codigo(ini, s, "OcorrenciaOriginal.TipoOcorrencia", 0, TOrvoTipoOcorrencia::toRetornoConfirmacaoInstrucaoAnuencia);
  t.SetTipoDiasProtesto(Codigo(ini, s, "TipoDiasProtesto", 0, TOrvoTipoDiasIntrucao::diUteis));
  t.SetTipoDiasNegativacao(Codigo(ini, s, "TipoDiasNegativacao", 0, TOrvoTipoDiasIntrucao::diUteis));
  t.OrgaoNegativador = Texto(ini, s, "OrgaoNegativador", "");
  t.TipoImpressao = Codigo(ini, s, "TipoImpressao", 1, TOrvoTipoImpressao::tipNormal);
  t.TipoDesconto = Codigo(ini, s, "TipoDesconto", 0, TOrvoTipoDesconto::tdCancelamentoDesconto);
  t.TipoDesconto2 = Codigo(ini, s, "TipoDesconto2", 0, TOrvoTipoDesconto::tdCancelamentoDesconto);
  t.TipoDesconto3 = Codigo(ini, s, "TipoDesconto3", 0, TOrvoTipoDesconto::tdCancelamentoDesconto);
  t.CodigoDesconto = Codigo(ini, s, "CodigoDesconto", 0, TOrvoCodigoDesconto::cdPercentual);
  t.CarteiraEnvio = Codigo(ini, s, "CarteiraEnvio", 0, TOrvoCarteiraEnvio::tceBancoEmail);
  t.MultaValorFixo = Logico(ini, s, "MultaValorFixo", false);
  t.CodigoNegativacao = Codigo(ini, s, "CodigoNegativacao", 3, TOrvoCodigoNegativacao::cnNegativarUteis);
  const std::string local = Texto(ini, s, "LocalPagamento", "");
  const TDateTime agora = rtl::Now();
  t.SetVencimento(Data(ini, s, "Vencimento", agora));
  t.DataDocumento = Data(ini, s, "DataDocumento", agora);
  t.DataProcessamento = Data(ini, s, "DataProcessamento", agora);
  t.DataAbatimento = Data(ini, s, "DataAbatimento", 0);
  t.DataDesconto = Data(ini, s, "DataDesconto", 0);
  t.DataDesconto2 = Data(ini, s, "DataDesconto2", 0);
  t.DataDesconto3 = Data(ini, s, "DataDesconto3", 0);
  t.DataMoraJuros = Data(ini, s, "DataMoraJuros", 0);
  t.DataMulta = Data(ini, s, "DataMulta", 0);
  t.SetDiasDeProtesto(Inteiro(ini, s, "DiasDeProtesto", 0));
  if (t.DiasDeProtesto() == 0) t.SetDataProtesto(Data(ini, s, "DataProtesto", 0));
  t.SetDiasDeNegativacao(Inteiro(ini, s, "DiasDeNegativacao", 0));
  if (t.DiasDeNegativacao() == 0) t.SetDataNegativacao(Data(ini, s, "DataNegativacao", 0));
  t.DataBaixa = Data(ini, s, "DataBaixa", 0);
  t.DataLimitePagto = Data(ini, s, "DataLimitePagto", 0);
  if (!rtl::Trim(local).empty()) t.LocalPagamento = local;
  t.NumeroDocumento = Texto(ini, s, "NumeroDocumento", t.NumeroDocumento);
  t.EspecieDoc = Texto(ini, s, "Especie", t.EspecieDoc);
  t.SetCarteira(rtl::Trim(Texto(ini, s, "Carteira", "")));
  t.SetNossoNumero(Texto(ini, s, "NossoNumero", ""));
  t.NossoNumeroCorrespondente = Texto(ini, s, "NossoNumeroCorrespondente", "");
  t.SetValorDocumento(Valor(ini, s, "ValorDocumento", t.ValorDocumento().ToDouble()));
  TOrvoSacado& sac = t.Sacado();
  sac.NomeSacado = Texto(ini, s, "Sacado.NomeSacado", "");
  sac.CNPJCPF = foundation::AlfanumericoMaiusculo(Texto(ini, s, "Sacado.CNPJCPF", ""));
  sac.Logradouro = Texto(ini, s, "Sacado.Logradouro", "");
  sac.Numero = Texto(ini, s, "Sacado.Numero", "");
  sac.Bairro = Texto(ini, s, "Sacado.Bairro", "");
  sac.Complemento = Texto(ini, s, "Sacado.Complemento", "");
  sac.Cidade = Texto(ini, s, "Sacado.Cidade", "");
  sac.UF = Texto(ini, s, "Sacado.UF", "");
  sac.CEP = foundation::FiltrarDigitos(Texto(ini, s, "Sacado.CEP", ""));
  sac.Email = Texto(ini, s, "Sacado.Email", sac.Email);
  t.EspecieMod = Texto(ini, s, "EspecieMod", t.EspecieMod);
  Linhas(t.Mensagem(), mensagem);
  Linhas(t.Detalhamento(), detalhamento);
  Linhas(t.Informativo(), informativo);
  t.Instrucao1 = Texto(ini, s, "Instrucao1", t.Instrucao1);
  t.Instrucao2 = Texto(ini, s, "Instrucao2", t.Instrucao2);
  t.Instrucao3 = Texto(ini, s, "Instrucao3", t.Instrucao3);
  t.TotalParcelas = Inteiro(ini, s, "TotalParcelas", t.TotalParcelas);
  t.Parcela = Inteiro(ini, s, "Parcela", t.Parcela);
  t.ValorAbatimento = Valor(ini, s, "ValorAbatimento", t.ValorAbatimento.ToDouble());
  t.ValorDesconto = Valor(ini, s, "ValorDesconto", t.ValorDesconto.ToDouble());
  t.ValorDesconto2 = Valor(ini, s, "ValorDesconto2", t.ValorDesconto2.ToDouble());
  t.ValorDesconto3 = Valor(ini, s, "ValorDesconto3", t.ValorDesconto3.ToDouble());
  t.ValorMoraJuros = Valor(ini, s, "ValorMoraJuros", t.ValorMoraJuros);
  t.ValorIOF = Valor(ini, s, "ValorIOF", t.ValorIOF.ToDouble());
  t.ValorOutrasDespesas = Valor(ini, s, "ValorOutrasDespesas", t.ValorOutrasDespesas.ToDouble());
  t.SeuNumero = Texto(ini, s, "SeuNumero", t.SeuNumero);
  t.PercentualMulta = Valor(ini, s, "PercentualMulta", t.PercentualMulta);
  t.SetCodigoMora(Texto(ini, s, "CodigoMora", "1"));
  if (t.ValorMoraJuros > 0 && t.CodigoMora() == "0") t.SetCodigoMora("1");
  t.CodigoMulta = Codigo(ini, s, "CodigoMulta", 0, TOrvoCodigoMulta::cmIsento);
  t.CodigoMoraJuros = Codigo(ini, s, "CodigoMoraJuros", 2, TOrvoCodigoJuros::cjTaxaDiaria);
  t.SetCodigoGeracao(Texto(ini, s, "CodigoGeracao", "2"));
  t.Competencia = Texto(ini, s, "Competencia", t.Competencia);
  t.ArquivoLogoEmp = Texto(ini, s, "ArquivoLogoEmp", t.ArquivoLogoEmp);
  t.Verso = Logico(ini, s, "Verso", false);
  TOrvoSacadoAvalista& a = sac.SacadoAvalista();
  a.Pessoa = Codigo(ini, s, "Sacado.SacadoAvalista.Pessoa", 2, TOrvoPessoa::pNenhum);
  a.NomeAvalista = Texto(ini, s, "Sacado.SacadoAvalista.NomeAvalista", "");
  a.CNPJCPF = Texto(ini, s, "Sacado.SacadoAvalista.CNPJCPF", "");
  a.Logradouro = Texto(ini, s, "Sacado.SacadoAvalista.Logradouro", "");
  a.Numero = Texto(ini, s, "Sacado.SacadoAvalista.Numero", "");
  a.Complemento = Texto(ini, s, "Sacado.SacadoAvalista.Complemento", "");
  a.Bairro = Texto(ini, s, "Sacado.SacadoAvalista.Bairro", "");
  a.Cidade = Texto(ini, s, "Sacado.SacadoAvalista.Cidade", "");
  a.UF = Texto(ini, s, "Sacado.SacadoAvalista.UF", "");
  a.CEP = Texto(ini, s, "Sacado.SacadoAvalista.CEP", "");
  a.Email = Texto(ini, s, "Sacado.SacadoAvalista.Email", "");
  a.Fone = Texto(ini, s, "Sacado.SacadoAvalista.Fone", "");
  a.InscricaoNr = Texto(ini, s, "Sacado.SacadoAvalista.InscricaoNr", "");
  t.QrCode().emv = Texto(ini, s, "QrCode.emv", "");
  t.QrCode().url = Texto(ini, s, "QrCode.url", "");
  t.QrCode().txId = Texto(ini, s, "QrCode.txId", "");
  t.TipoPagamento = Codigo(ini, s, "TipoPagamento", 2, TTipo_Pagamento::tpSomente_Valor_Minimo);
  t.QtdePagamentoParcial = Inteiro(ini, s, "QtdePagamentoParcial", 0);
  t.QtdeParcelas = Inteiro(ini, s, "QtdeParcelas", 0);
  t.ValorMinPagamento = Valor(ini, s, "ValorMinPagamento", t.ValorMinPagamento.ToDouble());
  t.ValorMaxPagamento = Valor(ini, s, "ValorMaxPagamento", t.ValorMaxPagamento.ToDouble());
  t.PercentualMinPagamento = Valor(ini, s, "PercentualMinPagamento", t.PercentualMinPagamento.ToDouble());
  t.PercentualMaxPagamento = Valor(ini, s, "PercentualMaxPagamento", t.PercentualMaxPagamento.ToDouble());
  LerNFes(t, ini, n);
}

bool LerTitulos(TOrvoBoleto& b, const TMemIniFile& ini) {
  if (!ini.SectionExists("Titulo") && !ini.SectionExists("Titulo1")) return false;
  ExigirBanco(b);
  bool lido = false;
  TListadeBoletos& lista = b.ListadeBoletos();
  const int antes = lista.Count();
  try {
    for (int n = 1;; ++n) {
      std::string secao = "Titulo" + std::to_string(n);
      std::string numero = Texto(ini, secao, "NumeroDocumento", "FIM");
      if (n == 1 && numero == "FIM") {
        secao = "Titulo";
        numero = Texto(ini, secao, "NumeroDocumento", "FIM");
      }
      if (numero == "FIM") break;
      LerTitulo(b, ini, secao, n);
      lido = true;
    }
  } catch (...) {
    // A refused file leaves none of its titles, the half-read one included, for a later slip or
    // remittance.
    while (lista.Count() > antes) lista.Delete(lista.Count() - 1);
    throw;
  }
  return lido;
}

bool LerConsulta(TOrvoBoleto& b, const TMemIniFile& ini) {
  const char* s = "ConsultaAPI";
  if (!ini.SectionExists(s)) return false;
  TOrvoBoletoWSFiltroConsulta& f = b.Configuracoes().WebService().Filtro();
  f.Clear();
  f.indicadorSituacao = Codigo(ini, s, "IndicadorSituacaoBoleto", 0, TOrvoIndicadorSituacaoBoleto::isbCancelado);
  b.NaoPermiteFiltroWSNenhum();
  f.boletoVencido = Codigo(ini, s, "boletoVencido", 0, TOrvoIndicadorBoletoVencido::ibvSim);
  const std::string inicioMov = rtl::Trim(Texto(ini, s, "DataInicioMovimento", "0"));
  const std::string inicioVenc = rtl::Trim(Texto(ini, s, "DataInicioVencimento", "0"));
  const std::string inicioReg = rtl::Trim(Texto(ini, s, "DataInicioRegistro", "0"));
  if (inicioMov == "0" && inicioVenc == "0" && inicioReg == "0")
    throw EOrvoBoleto("Nenhuma Data Definida para Consulta!");
  // "0" (or nothing) is no date of that kind to filter by.
  auto data = [s](const char* chave, const std::string& t) {
    return t == "0" || t.empty() ? TDateTime(0) : DataDoTexto(s, chave, t);
  };
  f.dataMovimento().DataInicio = data("DataInicioMovimento", inicioMov);
  f.dataVencimento().DataInicio = data("DataInicioVencimento", inicioVenc);
  f.dataRegistro().DataInicio = data("DataInicioRegistro", inicioReg);
  f.dataMovimento().DataFinal = data("DataFinalMovimento", rtl::Trim(Texto(ini, s, "DataFinalMovimento", inicioMov)));
  f.dataVencimento().DataFinal = data("DataFinalVencimento", rtl::Trim(Texto(ini, s, "DataFinalVencimento", inicioVenc)));
  f.dataRegistro().DataFinal = data("DataFinalRegistro", rtl::Trim(Texto(ini, s, "DataFinalRegistro", inicioReg)));
  f.cnpjCpfPagador = Texto(ini, s, "cnpjCpfPagador", "");
  f.contaCaucao = Inteiro(ini, s, "ContaCaucao", 0);
  f.codigoEstadoTituloCobranca = Inteiro(ini, s, "CodigoEstadoTituloCobranca", 0);
  f.modalidadeCobranca = Inteiro(ini, s, "ModalidadeCobranca", 0);
  f.carteira = Inteiro(ini, s, "Carteira", 0);
  f.carteiraVariacao = Inteiro(ini, s, "CarteiraVariacao", 0);
  f.indiceContinuidade = Inteiro(ini, s, "IndiceContinuidade", 0);
  f.NumeroProtocolo = Inteiro(ini, s, "NumeroProtocolo", 0);
  f.Identificador = Texto(ini, s, "Identificador", "");
  return true;
}

}  // namespace

bool LerArqIni(TOrvoBoleto& ABoleto, const std::string& AIniBoletos, TOrvoBolLayOut* ALayOut) {
  rtl::TMemIniFile ini;
  foundation::CarregarIniDeArquivoOuTexto(AIniBoletos, ini);
  bool lido = LerCedente(ABoleto, ini, ALayOut);
  lido = LerBanco(ABoleto, ini) || lido;
  lido = LerConta(ABoleto, ini) || lido;
  LerArquivos(ABoleto, ini);
  lido = LerWebService(ABoleto, ini) || lido;
  lido = LerTitulos(ABoleto, ini) || lido;
  lido = LerConsulta(ABoleto, ini) || lido;
  return lido;
}

bool LerConfiguracao(TOrvoBoleto& ABoleto, const std::string& AIniBoletos, TOrvoBolLayOut* ALayOut) {
  return LerArqIni(ABoleto, AIniBoletos, ALayOut);
}

std::string GravarArqIni(TOrvoBoleto& ABoleto, const std::string& DirIniRetorno, const std::string& NomeArquivo,
                         bool SomenteConfig) {
  std::string pasta = rtl::Trim(DirIniRetorno);
  if (!pasta.empty()) pasta = foundation::PastaComBarra(pasta);
  const std::string arquivo = pasta + (NomeArquivo.empty() ? std::string("Retorno.ini") : NomeArquivo);
  rtl::TMemIniFile ini;
  if (std::filesystem::exists(arquivo)) ini.SetText(foundation::LerArquivoInteiro(arquivo));
  TOrvoCedente& c = ABoleto.Cedente();
  TOrvoBanco& banco = ABoleto.Banco();
  const char* s = "CEDENTE";
  ini.WriteString(s, "CNPJCPF", c.CNPJCPF());
  ini.WriteString(s, "Nome", c.Nome);
  ini.WriteString(s, "FantasiaCedente", c.FantasiaCedente);
  ini.WriteString(s, "Logradouro", c.Logradouro);
  ini.WriteString(s, "Numero", c.NumeroRes);
  ini.WriteString(s, "Complemento", c.Complemento);
  ini.WriteString(s, "Bairro", c.Bairro);
  ini.WriteString(s, "Cidade", c.Cidade);
  ini.WriteString(s, "UF", c.UF);
  ini.WriteString(s, "CEP", c.CEP);
  ini.WriteString(s, "Telefone", c.Telefone);
  ini.WriteString(s, "CodigoCedente", c.CodigoCedente);
  ini.WriteString(s, "MODALIDADE", c.Modalidade);
  ini.WriteString(s, "CODTRANSMISSAO", c.CodigoTransmissao);
  ini.WriteString(s, "CONVENIO", c.Convenio);
  s = "CONTA";
  ini.WriteString(s, "Conta", c.Conta());
  ini.WriteString(s, "DigitoConta", c.ContaDigito);
  ini.WriteString(s, "Agencia", c.Agencia());
  ini.WriteString(s, "DigitoAgencia", c.AgenciaDigito);
  ini.WriteString(s, "DigitoVerificadorAgenciaConta", c.DigitoVerificadorAgenciaConta);
  s = "CEDENTE";
  ini.WriteInteger(s, "CaracTitulo", static_cast<int>(c.CaracTitulo));
  ini.WriteInteger(s, "TipoDocumento", c.TipoDocumento);
  ini.WriteInteger(s, "TipoCarteira", static_cast<int>(c.TipoCarteira));
  ini.WriteInteger(s, "TipoInscricao", static_cast<int>(c.TipoInscricao));
  ini.WriteInteger(s, "IdentDistribuicao", static_cast<int>(c.IdentDistribuicao));
  ini.WriteInteger(s, "ResponEmissao", static_cast<int>(c.ResponEmissao));
  ini.WriteString(s, "Operacao", c.Operacao);
  ini.WriteString(s, "CodigoFlash", c.CodigoFlash);
  ini.WriteInteger(s, "IntegradoraBoleto", static_cast<int>(c.IntegradoraBoleto));
  ini.WriteString(s, "PIX.Chave", c.PIX().Chave);
  ini.WriteInteger(s, "PIX.TipoChavePIX", static_cast<int>(c.PIX().TipoChavePIX));
  s = "BANCO";
  ini.WriteInteger(s, "Numero", banco.Numero());
  ini.WriteInteger(s, "IndiceOrvo", static_cast<int>(banco.TipoCobranca()));
  ini.WriteInteger(s, "NumeroCorrespondente", banco.NumeroCorrespondente());
  ini.WriteInteger(s, "VersaoArquivo", banco.LayoutVersaoArquivo());
  ini.WriteInteger(s, "VersaoLote", banco.LayoutVersaoLote());
  ini.WriteString(s, "OrientacoesBanco", Juntar(banco.OrientacoesBanco()));
  ini.WriteInteger(s, "NumeroArquivo", ABoleto.NumeroArquivo);
  ini.WriteString(s, "NomeArqRetorno", ABoleto.NomeArqRetorno);
  ini.WriteString(s, "LocalPagamento", banco.LocalPagamento());
  ini.WriteInteger(s, "CasasDecimaisMoraJuros", banco.CasasDecimaisMoraJuros());
  ini.WriteString(s, "DensidadeGravacao", banco.DensidadeGravacao());
  ini.WriteString(s, "CIP", banco.CIP);
  ini.WriteString(s, "PrefixArqRemessa", ABoleto.PrefixArqRemessa);
  ini.WriteInteger(s, "CNAB", ABoleto.LayoutRemessa == c240 ? 0 : 1);
  ini.WriteBool(s, "Homologacao", ABoleto.Homologacao);
  ini.WriteBool(s, "ImprimirMensagemPadrao", ABoleto.ImprimirMensagemPadrao);
  ini.WriteBool(s, "LeCedenteRetorno", ABoleto.LeCedenteRetorno);
  ini.WriteBool(s, "LerNossoNumeroCompleto", ABoleto.LerNossoNumeroCompleto);
  ini.WriteBool(s, "RemoveAcentosArqRemessa", ABoleto.RemoveAcentosArqRemessa);
  s = "ARQUIVOS";
  TOrvoArquivos& a = ABoleto.Configuracoes().Arquivos();
  ini.WriteInteger(s, "LogNivel", static_cast<int>(a.LogNivel));
  ini.WriteString(s, "PathGravarRegistro", a.PathGravarRegistro);
  ini.WriteString(s, "NomeArquivoLog", a.NomeArquivoLog);
  s = "WEBSERVICE";
  TOrvoCedenteWS& ws = c.CedenteWS();
  TOrvoWebService& w = ABoleto.Configuracoes().WebService();
  const std::string chave = dfe::ChaveCryptINIPadrao();
  // The client id (a bank's token or bearer itself) and the user key are the web service's secrets
  // as the client secret is: never written in clear.
  ini.WriteString(s, "ClientID", foundation::EmbaralharSegredo(ws.ClientID, chave));
  ini.WriteString(s, "ClientSecret", foundation::EmbaralharSegredo(ws.ClientSecret, chave));
  ini.WriteString(s, "KeyUser", foundation::EmbaralharSegredo(ws.KeyUser, chave));
  ini.WriteBool(s, "IndicadorPix", ws.IndicadorPix);
  ini.WriteString(s, "Scope", ws.Scope);
  ini.WriteInteger(s, "Ambiente", static_cast<int>(w.Ambiente));
  ini.WriteInteger(s, "SSLHttpLib", static_cast<int>(w.SSLHttpLib()));
  ini.WriteInteger(s, "SSLCryptLib", static_cast<int>(w.SSLCryptLib()));
  ini.WriteInteger(s, "SSLXmlSignLib", static_cast<int>(w.SSLXmlSignLib()));
  ini.WriteInteger(s, "SSLType", static_cast<int>(w.SSLType));
  ini.WriteString(s, "ArquivoCRT", w.ArquivoCRT);
  ini.WriteString(s, "ArquivoKEY", w.ArquivoKEY);
  ini.WriteString(s, "ArquivoPFX", w.ArquivoPFX());
  ini.WriteString(s, "Senha", foundation::EmbaralharSegredo(w.Senha(), chave));
  if (!SomenteConfig) {
    for (int i = 0; i < ABoleto.ListadeBoletos().Count(); ++i) {
      TOrvoTitulo& t = *ABoleto.ListadeBoletos().GetObject(i);
      const std::string st = "Titulo" + std::to_string(i + 1);
      ini.WriteString(st, "Sacado.Nome", t.Sacado().NomeSacado);
      ini.WriteString(st, "Sacado.CNPJCPF", t.Sacado().CNPJCPF);
      ini.WriteString(st, "Vencimento", DataTexto(t.Vencimento()));
      ini.WriteString(st, "DataRegistro", DataTexto(t.DataRegistro));
      ini.WriteString(st, "DataDocumento", DataTexto(t.DataDocumento));
      ini.WriteString(st, "NumeroDocumento", t.NumeroDocumento);
      ini.WriteString(st, "DataProcessamento", DataTexto(t.DataProcessamento));
      ini.WriteString(st, "NossoNumero", t.NossoNumero());
      ini.WriteString(st, "NossoNumeroCorrespondente", t.NossoNumeroCorrespondente);
      ini.WriteString(st, "Carteira", t.Carteira());
      ini.WriteString(st, "ValorDocumento", ValorTexto(t.ValorDocumento().ToDouble()));
      ini.WriteString(st, "DataOcorrencia", DataTexto(t.DataOcorrencia));
      ini.WriteString(st, "DataCredito", DataTexto(t.DataCredito));
      ini.WriteString(st, "DataBaixa", DataTexto(t.DataBaixa));
      ini.WriteString(st, "DataMoraJuros", DataTexto(t.DataMoraJuros));
      ini.WriteString(st, "ValorDespesaCobranca", ValorTexto(t.ValorDespesaCobranca.ToDouble()));
      ini.WriteString(st, "ValorAbatimento", ValorTexto(t.ValorAbatimento.ToDouble()));
      ini.WriteString(st, "ValorDesconto", ValorTexto(t.ValorDesconto.ToDouble()));
      ini.WriteString(st, "ValorMoraJuros", ValorTexto(t.ValorMoraJuros));
      ini.WriteString(st, "ValorIOF", ValorTexto(t.ValorIOF.ToDouble()));
      ini.WriteString(st, "ValorOutrasDespesas", ValorTexto(t.ValorOutrasDespesas.ToDouble()));
      ini.WriteString(st, "ValorOutrosCreditos", ValorTexto(t.ValorOutrosCreditos.ToDouble()));
      ini.WriteString(st, "ValorRecebido", ValorTexto(t.ValorRecebido.ToDouble()));
      ini.WriteString(st, "SeuNumero", t.SeuNumero);
      ini.WriteString(st, "EMV", t.QrCode().emv);
      ini.WriteString(st, "CodTipoOcorrencia", NomeTipoOcorrencia(t.OcorrenciaOriginal().Tipo));
      ini.WriteString(st, "DescricaoTipoOcorrencia", t.OcorrenciaOriginal().Descricao());
      const rtl::TStringList& motivos = t.DescricaoMotivoRejeicaoComando();
      for (int m = 0; m < motivos.Count(); ++m)
        ini.WriteString(st, "MotivoRejeicao" + std::to_string(m + 1), motivos[m]);
    }
  }
  rtl::TStringList linhas;
  ini.GetStrings(linhas);
  return linhas.Text();
}

bool GravarConfiguracao(TOrvoBoleto& ABoleto, const std::string& DirIniRetorno, const std::string& NomeArquivo) {
  const std::string texto = GravarArqIni(ABoleto, "", "", true);
  foundation::SobrescreverArquivo(DirIniRetorno + NomeArquivo, texto, false);
  return true;
}

}  // namespace orvo::boleto
