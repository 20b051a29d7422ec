// boleto/ws_rest.cpp — the REST writer and reader bases.
#include "boleto/ws_rest.h"

#include <nlohmann/json.hpp>
#include <algorithm>
#include <cctype>
#include <string_view>
#include <vector>

#include "boleto/boleto_ws.h"
#include "foundation/net/http_client.h"

#include "boleto/boleto.h"
#include "boleto/retorno_ws.h"
#include "foundation/compress.h"

namespace orvo::boleto {

namespace {

std::string AparadoREST(const std::string& texto) {
  size_t i = texto.find_first_not_of(" \t\r\n");
  if (i == std::string::npos) return "";
  size_t f = texto.find_last_not_of(" \t\r\n");
  return texto.substr(i, f - i + 1);
}

bool ComecaCom(const std::string& bytes, std::string_view prefixo) {
  return bytes.size() >= prefixo.size() && bytes.compare(0, prefixo.size(), prefixo) == 0;
}

using JsonREST = nlohmann::json;

// An object or list with no member, at the top or as every item of a list ("{}", "[{}]").
bool SemMembroREST(const JsonREST& j) {
  if (!j.is_object() && !j.is_array()) return true;
  if (j.empty()) return true;
  if (j.is_array())
    for (const JsonREST& item : j)
      if (!SemMembroREST(item)) return false;
  return j.is_array();
}

// The members at a place of the reply: `caminho` names the members from the top of the reply down
// to it, split by '.'. A list on the way (the reply itself, or a member of it) is looked in item by
// item, so every item's member is found; a member of that name elsewhere (a payer's, a discount's)
// is never taken for it.
void MembrosNoCaminhoREST(const JsonREST& j, std::string_view caminho, std::vector<const JsonREST*>& achados) {
  if (j.is_array()) {
    for (const JsonREST& item : j) MembrosNoCaminhoREST(item, caminho, achados);
    return;
  }
  if (!j.is_object()) return;
  const size_t ponto = caminho.find('.');
  const auto it = j.find(std::string(caminho.substr(0, ponto)));
  if (it == j.end()) return;
  if (ponto == std::string_view::npos) achados.push_back(&*it);
  else MembrosNoCaminhoREST(*it, caminho.substr(ponto + 1), achados);
}

// The members at every place of the key (places split by '|', each as MembrosNoCaminhoREST takes
// it), place by place.
std::vector<const JsonREST*> MembrosDaChaveREST(const JsonREST& j, std::string_view chave) {
  std::vector<const JsonREST*> achados;
  for (size_t i = 0; i <= chave.size();) {
    const size_t fim = std::min(chave.find('|', i), chave.size());
    MembrosNoCaminhoREST(j, chave.substr(i, fim - i), achados);
    i = fim + 1;
  }
  return achados;
}

// Whether the reply has a member at a place of the key with a value: not null, not an empty or
// blank text, not an empty object or list. A member of that name elsewhere (a payer's, a
// discount's, an error's) is not it.
bool TemChaveREST(const JsonREST& j, std::string_view chave) {
  for (const JsonREST* v : MembrosDaChaveREST(j, chave)) {
    const bool vazio = v->is_null() || ((v->is_string() || v->is_object() || v->is_array()) && v->empty()) ||
                       (v->is_string() && AparadoREST(v->get<std::string>()).empty());
    if (!vazio) return true;
  }
  return false;
}

// The name of the member of a key (its last name, of its first place) as a rejection says it.
std::string NomeDoMembroREST(const std::string& chave) {
  const std::string primeiro = chave.substr(0, chave.find('|'));
  const size_t ponto = primeiro.rfind('.');
  return ponto == std::string::npos ? primeiro : primeiro.substr(ponto + 1);
}

std::string DigitosSignificativosREST(const std::string& texto) {
  std::string digitos;
  for (char c : texto)
    if (c >= '0' && c <= '9' && !(digitos.empty() && c == '0')) digitos.push_back(c);
  return digitos;
}

// Whether the nosso número a reply gives back (`devolvido`, as the reply has it) is the title's own:
// the title's number alone, or with its check digit after it, or the bank's whole field of the
// slip (Banco do Brasil's agreement and number, a portfolio before it), the same width with a check
// digit of the bank's own. A number that merely holds the title's digits somewhere (142 or 4200
// for 42, 1234 for 123) is another title's.
bool NossoNumeroDoTituloREST(const std::string& devolvido, TOrvoTitulo& titulo) {
  const auto digitos = [](const std::string& texto) {
    std::string d;
    for (char c : texto)
      if (c >= '0' && c <= '9') d.push_back(c);
    return d;
  };
  const std::string numero = DigitosSignificativosREST(titulo.NossoNumero());
  const std::string recebido = digitos(devolvido);
  const std::string significativo = DigitosSignificativosREST(recebido);
  if (numero.empty() || significativo == numero) return true;
  std::string campo;
  try {
    campo = titulo.OrvoBoleto().Banco().MontarCampoNossoNumero(titulo);
  } catch (const std::exception&) {
    return false;  // (a layout that cannot build the field has the number alone)
  }
  const std::string digitos_do_campo = digitos(campo);
  if (significativo == DigitosSignificativosREST(digitos_do_campo)) return true;
  const size_t traco = campo.find_last_of('-');
  if (traco == std::string::npos || traco + 2 != campo.size()) return false;
  // (a check digit of letters, Bradesco's "P", is written 0 where only digits go)
  const char digito = campo.back() >= '0' && campo.back() <= '9' ? campo.back() : '0';
  if (significativo == numero + digito) return true;
  const std::string sem_digito = digitos(campo.substr(0, traco));
  return !sem_digito.empty() && recebido.size() == sem_digito.size() + 1 && recebido.compare(0, sem_digito.size(), sem_digito) == 0;
}

// Whether the rejections the bank's reader left keep the bank's account: with a reply that has
// text, some rejection's message quotes it (a text taken from the reply); without one, some
// rejection has a message.
bool ComTextoDoBancoREST(const TOrvoBoletoRetornoWS& r, const std::string& resposta) {
  for (int i = 0; i < r.ListaRejeicao().Count(); ++i) {
    const TOrvoBoletoRejeicao& j = *r.ListaRejeicao().GetObject(i);
    std::string texto = AparadoREST(j.Mensagem);
    if (texto.empty()) continue;
    if (resposta.empty()) return true;
    // Every word of the message is the reply's: the bank's words, maybe put together.
    bool citado = true;
    for (size_t i = 0; i < texto.size() && citado;) {
      auto letra = [&](size_t k) { return std::isalnum(static_cast<unsigned char>(texto[k])) || (texto[k] & 0x80); };
      if (!letra(i)) {
        ++i;
        continue;
      }
      size_t f = i;
      while (f < texto.size() && letra(f)) ++f;
      citado = resposta.find(texto.substr(i, f - i)) != std::string::npos;
      i = f;
    }
    if (citado) return true;
  }
  return false;
}

// The members' names (each key's, as NomeDoMembroREST gives it), one after the other.
std::string UnirREST(const std::vector<std::string>& chaves) {
  std::string saida;
  for (const std::string& c : chaves) saida += (saida.empty() ? "" : ", ") + NomeDoMembroREST(c);
  return saida;
}

}  // namespace

std::vector<std::string> ChavesEmREST(std::initializer_list<std::string_view> ALugares,
                                      std::initializer_list<std::string_view> ANomes) {
  std::vector<std::string> chaves;
  for (std::string_view nome : ANomes) {
    std::string chave;
    for (std::string_view lugar : ALugares)
      chave += (chave.empty() ? "" : "|") + (lugar.empty() ? std::string(nome) : std::string(lugar) + "." + std::string(nome));
    chaves.push_back(chave);
  }
  return chaves;
}

std::string TextoRespostaWS(const std::string& AResposta, size_t ALimite) {
  std::string texto = AparadoREST(AResposta);
  if (!texto.empty() && texto.front() == '<') {
    const std::string pagina = texto;
    // A page: its words, not its tags, scripts or styles.
    std::string palavras;
    bool emMarca = false;
    for (size_t i = 0; i < texto.size(); ++i) {
      char c = texto[i];
      if (c == '<') {
        emMarca = true;
        for (std::string_view bloco : {"script", "style"}) {
          if (texto.compare(i + 1, bloco.size(), bloco) == 0) {
            size_t fim = texto.find("</" + std::string(bloco), i + 1);
            if (fim != std::string::npos) i = fim;
          }
        }
        palavras.push_back(' ');
      } else if (c == '>') {
        emMarca = false;
      } else if (!emMarca) {
        palavras.push_back(c);
      }
    }
    // A text of tags alone (a cut one) is quoted as it came.
    texto = AparadoREST(palavras).empty() ? pagina : palavras;
  }
  std::string junto;
  for (char c : texto) {
    bool branco = c == ' ' || c == '\t' || c == '\r' || c == '\n';
    if (branco) {
      if (!junto.empty() && junto.back() != ' ') junto.push_back(' ');
    } else {
      junto.push_back(c);
    }
  }
  junto = AparadoREST(junto);
  if (junto.size() <= ALimite) return junto;
  size_t corte = ALimite;
  while (corte > 0 && (static_cast<unsigned char>(junto[corte]) & 0xC0) == 0x80) --corte;
  return AparadoREST(junto.substr(0, corte)) + "...";
}

std::string DescomprimirRespostaWS(const std::string& ABytes) {
  using namespace std::string_view_literals;
  if (!(ComecaCom(ABytes, "\x1f\x8b\x08"sv) || ComecaCom(ABytes, "\x78\x9c"sv) || ComecaCom(ABytes, "PK\x03\x04"sv)))
    return ABytes;
  try {
    return foundation::DescomprimirStream(ABytes);
  } catch (const std::exception&) {
    return ABytes;
  }
}

TBoletoWSREST::TBoletoWSREST(TBoletoWS& ABoletoWS) : TBoletoWSClass(ABoletoWS) { FTipoRegistro = "json"; }

void TBoletoWSREST::DefinirTipoConteudo() {
  if (FPContentType.empty()) FPContentType = "text/xml; charset=utf-8";
}

std::string TBoletoWSREST::GerarRemessa() {
  FHTTPSend->Headers.Clear();
  GerarHeader();
  GerarDados();
  return FPDadosMsg;
}

TBoletoWSREST& TBoletoWSREST::AddHeaderParam(const std::string& AParamName, const std::string& AParamValue) {
  FHeaderParamsList.push_back({AParamName, AParamValue});
  return *this;
}

TBoletoWSREST& TBoletoWSREST::ClearHeaderParams() {
  FHeaderParamsList.clear();
  return *this;
}

void TBoletoWSREST::CarregarCertificado() {
  net::TlsSettings& tls = FHTTPSend->TLS;
  tls.verify_peer = true;
  tls.use_system_store = true;
  tls.ca_file = FDFeSSL.ArquivoCA;
  tls.credential = net::TlsCredential{};
  if (!FDFeSSL.Senha().empty()) tls.credential.password = FDFeSSL.Senha();
  if (!FDFeSSL.DadosPFX().empty()) tls.credential.pkcs12 = FDFeSSL.DadosPFX();
  else if (!FDFeSSL.ArquivoPFX().empty()) tls.credential.pkcs12_file = FDFeSSL.ArquivoPFX();
  if (!FDFeSSL.ChavePrivada().empty()) tls.credential.private_key = FDFeSSL.ChavePrivada();
  else if (!FDFeSSL.ArquivoKEY.empty()) tls.credential.private_key_file = FDFeSSL.ArquivoKEY;
  if (!FDFeSSL.Certificado().empty()) tls.credential.certificate = FDFeSSL.Certificado();
  else if (!FDFeSSL.ArquivoCRT.empty()) tls.credential.certificate_file = FDFeSSL.ArquivoCRT;
}

void TBoletoWSREST::MontarParametrosOAuth() {
  CarregarCertificado();
  FParamsOAuth = "grant_type=" + foundation::CodificarElementoDeUrl(FOAuth->GrantType()) +
                 "&scope=" + foundation::CodificarElementoDeUrl(FOAuth->Scope());
}

std::string TBoletoWSREST::ObterTokenOAuth() {
  if (!FOAuth) return "";
  FBoletoWS.DoLog("Autenticando Token... ", logSimples);
  MontarParametrosOAuth();
  FOAuth->ParamsOAuth = FParamsOAuth;
  if (FOAuth->GerarToken()) return FOAuth->Token();
  FBoletoWS.DoLog("Erro ao gerar token de Autenticação: " + FOAuth->ErroComunicacao(), logSimples);
  return "";
}

bool TBoletoWSREST::NovoTokenAutenticacao(std::string& AToken, rtl::TDateTime& AValidadeToken, bool) {
  FOAuth->ForceNewToken(true);
  std::string token = ObterTokenOAuth();
  AToken = FOAuth->Token();
  AValidadeToken = FOAuth->Expire();
  return !token.empty();
}

bool TBoletoWSREST::Enviar() {
  TRetornoEnvioClass* leitor = FBoletoWS.RetornoBanco();
  if (leitor) leitor->Clear();
  FHTTPSend->ProxyHost = FBoletoWS.ProxyHost;
  FHTTPSend->ProxyPort = FBoletoWS.ProxyPort;
  FHTTPSend->ProxyUser = FBoletoWS.ProxyUser;
  FHTTPSend->ProxyPass = FBoletoWS.ProxyPass;
  struct Fechamento {
    TBoletoWSREST& w;
    ~Fechamento() {
      int status = w.FHTTPSend->ResultCode;
      w.FBoletoWS.DoLog("Retorno Envio: " + w.NomeClasse(), logSimples);
      w.FBoletoWS.DoLog("Código do Envio: " + std::to_string(status) + " " + w.FHTTPSend->Protocol + " " +
                            w.FHTTPSend->ResultString,
                        logSimples);
      TRetornoEnvioClass* l = w.FBoletoWS.RetornoBanco();
      if (status < 200 || status > 207)
        w.FBoletoWS.DoLog("Retorno Envio: " +
                              (l && l->CodRetorno() > 0 ? "\r\nErrorCode=" + std::to_string(l->CodRetorno()) : "") +
                              "\r\nResult=" + w.FRetornoWS,
                          logParanoico);
      else
        w.FBoletoWS.DoLog("Retorno Envio: " + w.FRetornoWS, logParanoico);
      w.FBoletoWS.DoLog("Header:\r\n" + w.FHTTPSend->Headers.Text(), logParanoico);
      w.FPURL->Clear();
    }
  };
  {
    Fechamento fechamento{*this};
    Authorization();
    DefinirURL();
    DefinirTipoConteudo();
    CarregarCertificado();
    FBoletoWS.DoLog("Comando Enviar: " + NomeClasse(), logSimples);
    FBoletoWS.DoLog("Comando Enviar: " + FPDadosMsg, logSimples);
    Executar();
  }
  int status = FHTTPSend->ResultCode;
  return status >= 200 && status <= 207;
}

void TBoletoWSREST::Executar() {
  std::string url = FPURL->GetURL();
  FHTTPSend->Clear();
  FHTTPSend->Timeout = FDFeSSL.TimeOut;
  // The request's own lines only: no default Accept, no User-Agent of the client.
  if (!FPAccept.empty()) FHTTPSend->Headers.Add("Accept: " + FPAccept);
  if (!FPAuthorization.empty()) FHTTPSend->Headers.Add(FPAuthorization);
  if (!FPKeyUser.empty()) FHTTPSend->Headers.Add(FPKeyUser);
  if (!FPIdentificador.empty()) FHTTPSend->Headers.Add(FPIdentificador);
  for (int i = 0; i < FPHeaders.Count(); ++i) FHTTPSend->Headers.Add(FPHeaders[i]);
  for (const TParams& p : FHeaderParamsList) FHTTPSend->Headers.Add(p.prName + ": " + p.PrValue);
  FHTTPSend->MimeType = FPContentType;
  FHTTPSend->Document = FPDadosMsg;
  std::string metodo = MetodoHTTPBoletoToTexto(FMetodoHTTP);
  FBoletoWS.DoLog("URL: [" + metodo + "] " + url, logSimples);
  FBoletoWS.DoLog("Header:\r\n" + FHTTPSend->Headers.Text(), logParanoico);
  FHTTPSend->HTTPMethod(metodo, url);
  FRetornoWS = FHTTPSend->OutputStream.empty() ? "" : AparadoREST(DescomprimirRespostaWS(FHTTPSend->OutputStream));
  TRetornoEnvioClass* leitor = FBoletoWS.RetornoBanco();
  if (leitor) {
    int status = FHTTPSend->ResultCode;
    leitor->FCodRetorno = status != 0 ? status : FHTTPSend->LastError;
    // (the two parts apart: an empty reply left "Service UnavailableLastError=0")
    leitor->FMsg = AparadoREST("HTTP_Code=" + std::to_string(status) + " " + FHTTPSend->ResultString + " " + FRetornoWS) + " " +
                   AparadoREST("LastError=" + std::to_string(FHTTPSend->LastError) + " " + FHTTPSend->LastErrorDesc + " " +
                               FRetornoWS);
    leitor->FHTTPResultCode = status;
    leitor->FHTTPResultString = FHTTPSend->ResultString;
    leitor->FErroConexao =
        FHTTPSend->LastError != 0
            ? AparadoREST("LastError=" + std::to_string(FHTTPSend->LastError) + " " + FHTTPSend->LastErrorDesc)
            : "";
  }
}

bool TRetornoEnvioREST::RetornoEnvio(int AIndex) {
  if (RespostaEmLista(FOrvoBoleto.Configuracoes().WebService().Operacao)) return LerListaRetorno();
  FOrvoTitulo = FOrvoBoleto.ListadeBoletos().GetObject(AIndex);
  bool resultado = LerRetorno(FOrvoTitulo->RetornoWeb());
  FOrvoTitulo->QrCode();
  return resultado;
}

}  // namespace orvo::boleto

namespace orvo::boleto {

TRespostaEsperadaREST TRetornoEnvioREST::RespostaEsperada(TOperacao AOperacao) const {
  TRespostaEsperadaREST r;
  if (AOperacao == tpInclui || AOperacao == tpConsultaDetalhe)
    r.Chaves = {"nossoNumero", "linhaDigitavel", "codigoBarras", "nosso_numero", "linha_digitavel", "codigo_barras"};
  if (AOperacao == tpConsultaDetalhe) {
    r.Chaves.push_back("situacao");
    r.Chaves.push_back("status");
  }
  return r;
}

std::vector<TIdentificadorREST> TRetornoEnvioREST::IdentificadoresEnviados(TOperacao, const TOrvoTitulo&) const {
  return {};
}

void TRetornoEnvioREST::RejeitarPelaResposta(TOrvoBoletoRetornoWS& ARetornoWS, const std::string& AMensagem) {
  TOrvoBoletoRejeicao* r = ARetornoWS.CriarRejeicaoLista();
  r->Codigo = std::to_string(FHTTPResultCode);
  r->Mensagem = AMensagem;
  FRecusadoPelaResposta = true;
}

bool TRetornoEnvioREST::RespostaEmLista(TOperacao AOperacao) const {
  return FOrvoBoleto.ListadeBoletos().Count() == 0 || AOperacao == tpConsulta;
}

bool TRetornoEnvioREST::LerResposta(int AIndex, bool AEnviado) {
  const TOperacao operacao = FOrvoBoleto.Configuracoes().WebService().Operacao;
  const bool lista = RespostaEmLista(operacao);
  const int status = FHTTPResultCode;
  const bool sucesso = status >= 200 && status <= 207;
  const std::string linhaHTTP =
      AparadoREST("HTTP " + std::to_string(status) + " " + AparadoREST(FHTTPResultString));
  const std::string texto = TextoRespostaWS(RespostaDoBanco());
  const TRespostaEsperadaREST esperado = RespostaEsperada(operacao);

  auto rejeitar = [&](TOrvoBoletoRetornoWS& r, const std::string& codigo, const std::string& causa) {
    TOrvoBoletoRejeicao* rej = r.CriarRejeicaoLista();
    rej->Codigo = codigo;
    rej->Mensagem = texto.empty() ? causa : causa + ": " + texto;
    return false;
  };

  // Nothing came back because the writer chose not to send: its reader has the word.
  if (status == 0 && FRetWS.empty() && FCodRetorno == 0 && !AEnviado) {
    RetornoEnvio(AIndex);
    return false;
  }

  JsonREST json;
  const bool comCorpo = !FRetWS.empty();
  if (comCorpo) json = JsonREST::parse(FRetWS, nullptr, false);
  const bool legivel = comCorpo && !json.is_discarded();
  const bool semCorpoAceito =
      esperado.SemCorpo ||
      (status == 204 && operacao != tpInclui && operacao != tpConsultaDetalhe && operacao != tpConsulta);
  // What is wrong with the reply before any reading: no answer, no JSON, or no body where the
  // bank answers with one.
  std::string causa;
  if (status == 0)
    causa = "Sem resposta completa do banco (" + (FErroConexao.empty() ? AparadoREST(FMsg) : FErroConexao) + ")";
  else if (comCorpo && !legivel) causa = sucesso ? "Retorno inválido do banco (não é JSON), " + linhaHTTP : linhaHTTP;
  else if (!comCorpo && !(sucesso && semCorpoAceito)) causa = sucesso ? "Retorno vazio do banco, " + linhaHTTP : linhaHTTP;

  // What the request named the title by, before the reader can write the reply over the title.
  const std::vector<TIdentificadorREST> identificadores =
      lista ? std::vector<TIdentificadorREST>{}
            : IdentificadoresEnviados(operacao, *FOrvoBoleto.ListadeBoletos().GetObject(AIndex));
  const int antes = FOrvoBoleto.ListaConsultaRetornoWeb().Count();
  bool lido = false;
  bool foraDaForma = false;
  std::string erroLeitura;
  FCausaDaLeitura.clear();
  FRecusadoPelaResposta = false;
  if (causa.empty()) {
    // JSON of another shape than the bank's (a list for an object, a text for a number) is a
    // reply the bank did not give for this operation.
    try {
      lido = RetornoEnvio(AIndex);
    } catch (const EOrvoBoletoWSNaoImplementado&) {
      throw;
    } catch (const EOrvoBoleto& e) {
      // The reader's own account of what is missing.
      foraDaForma = true;
      erroLeitura = e.what();
    } catch (const std::exception&) {
      foraDaForma = true;
    }
  } else {
    // The bank's reader still gets the reply (it may know the bank's words for an error
    // status); what it makes of a reply already judged changes nothing.
    try {
      RetornoEnvio(AIndex);
    } catch (const std::exception&) {
    }
  }
  TOrvoBoletoRetornoWS* alvo = nullptr;
  if (lista) {
    alvo = FOrvoBoleto.ListaConsultaRetornoWeb().Count() > antes ? FOrvoBoleto.ListaConsultaRetornoWeb().GetObject(antes)
                                                                  : FOrvoBoleto.CriarRetornoWebNaLista();
  } else {
    alvo = &FOrvoBoleto.ListadeBoletos().GetObject(AIndex)->RetornoWeb();
  }
  TOrvoBoletoRetornoWS& r = *alvo;
  r.HTTPResultCode = status;
  if (r.JSONEnvio.empty()) r.JSONEnvio = FEnvWS;
  const std::string codigo = std::to_string(status != 0 ? status : FCodRetorno);
  // A rejection the bank gave no code of its own has the status as its code.
  auto codificar = [&] {
    for (int i = 0; i < r.ListaRejeicao().Count(); ++i)
      if (AparadoREST(r.ListaRejeicao().GetObject(i)->Codigo).empty()) r.ListaRejeicao().GetObject(i)->Codigo = codigo;
  };
  if (!causa.empty() || !sucesso) {
    // The bank's own account of the refusal stands; without it, the status and the reply. A reply
    // cut short is no account of the bank's, whatever its reader made of the part that came: the
    // broken exchange is said too; so is a body that is no JSON where a success status has the
    // bank's JSON, whatever the reader made of it (a page's words are no account of the bank's).
    codificar();
    if ((status == 0 && comCorpo) || (sucesso && comCorpo && !legivel) || !ComTextoDoBancoREST(r, FRetWS))
      rejeitar(r, codigo, causa.empty() ? linhaHTTP : causa);
    return false;
  }
  if (r.ListaRejeicao().Count() > 0) {
    codificar();
    if (!FRecusadoPelaResposta && !ComTextoDoBancoREST(r, FRetWS))
      rejeitar(r, codigo, "Retorno inválido do banco, " + linhaHTTP);
    return false;
  }
  if (foraDaForma)
    return rejeitar(r, std::to_string(status),
                    "Retorno inválido do banco (" + (erroLeitura.empty() ? std::string("fora da forma esperada") : erroLeitura) +
                        "), " + linhaHTTP);
  if (!lido)
    return rejeitar(r, std::to_string(status),
                    "Retorno inválido do banco" + (FCausaDaLeitura.empty() ? std::string() : " (" + FCausaDaLeitura + ")") +
                        ", " + linhaHTTP);
  if (!comCorpo) return AEnviado;
  if (lista) {
    // A list may be empty; a reply with nothing in it at all is no list.
    if (json.is_object() && json.empty())
      return rejeitar(r, std::to_string(status), "Retorno inválido do banco (sem a lista), " + linhaHTTP);
    return AEnviado;
  }
  if (SemMembroREST(json))
    return rejeitar(r, std::to_string(status), "Retorno inválido do banco (sem dados), " + linhaHTTP);
  if (!esperado.Chaves.empty()) {
    bool achou = false;
    for (const std::string& chave : esperado.Chaves)
      if (TemChaveREST(json, chave)) {
        achou = true;
        break;
      }
    if (!achou)
      return rejeitar(r, std::to_string(status),
                      "Retorno inválido do banco (sem " + UnirREST(esperado.Chaves) + "), " + linhaHTTP);
  }
  // The values of the members that name the title, at the places the key gives (one or more,
  // split by '|'), as text; a null or an empty text gives none. A member of another kind (an
  // object, a list, a flag) names no title: never read as "no value" and the reply taken.
  std::string invalido;
  const auto devolvidosEm = [&](const std::string& chave) {
    std::vector<std::string> valores;
    for (const JsonREST* m : MembrosDaChaveREST(json, chave)) {
      if (m->is_string()) {
        if (!m->get_ref<const std::string&>().empty()) valores.push_back(m->get<std::string>());
      } else if (m->is_number()) {
        valores.push_back(m->dump());
      } else if (!m->is_null()) {
        invalido = NomeDoMembroREST(chave);
      }
    }
    return valores;
  };
  const auto semMembro = [&](const std::string& chave) {
    return rejeitar(r, std::to_string(status),
                    "Retorno inválido do banco (sem " + NomeDoMembroREST(chave) + "), " + linhaHTTP);
  };
  const auto deOutroTitulo = [&](const std::string& chave, const std::string& devolvido, const std::string& enviado) {
    return rejeitar(r, std::to_string(status),
                    "Retorno de outro título (" + NomeDoMembroREST(chave) + " " + devolvido + ", enviado " + enviado +
                        "), " + linhaHTTP);
  };
  const auto deOutroTipo = [&] {
    return rejeitar(r, std::to_string(status),
                    "Retorno inválido do banco (" + invalido + " não é um texto nem um número), " + linhaHTTP);
  };
  if (!esperado.ChaveNossoNumero.empty() && !lista) {
    TOrvoTitulo& titulo = *FOrvoBoleto.ListadeBoletos().GetObject(AIndex);
    const std::string enviado = DigitosSignificativosREST(titulo.NossoNumero());
    const std::vector<std::string> textos = esperado.NossoNumeroLido
                                                ? std::vector<std::string>{r.DadosRet().TituloRet().NossoNumero}
                                                : devolvidosEm(esperado.ChaveNossoNumero);
    if (!invalido.empty()) return deOutroTipo();
    // A reply that names the title (a registration, a detail query, a write-off of a bank that
    // gives the number back) names it: with a number sent, a reply without it (or with none but
    // zeros) may be any title's, and one place of it with another number is another title's.
    // Where the bank numbers the slip (none sent) there is nothing to compare.
    bool algum = false;
    for (const std::string& texto_devolvido : textos) {
      const std::string devolvido = DigitosSignificativosREST(texto_devolvido);
      if (devolvido.empty()) continue;
      algum = true;
      if (!enviado.empty() && !NossoNumeroDoTituloREST(texto_devolvido, titulo))
        return deOutroTitulo(esperado.ChaveNossoNumero, devolvido, enviado);
    }
    if (!enviado.empty() && !algum) return semMembro(esperado.ChaveNossoNumero);
  }
  // The bank's id, the seu número or the request code the request named the title by: the reply
  // gives back the same, as it was sent, at every place it has it.
  for (const TIdentificadorREST& id : identificadores) {
    const std::string enviado = AparadoREST(id.Enviado);
    if (enviado.empty()) continue;
    const std::vector<std::string> devolvidos = devolvidosEm(id.Chave);
    if (!invalido.empty()) return deOutroTipo();
    bool algum = false;
    for (const std::string& valor : devolvidos) {
      const std::string devolvido = AparadoREST(valor);
      if (devolvido.empty()) continue;
      algum = true;
      if (devolvido != enviado) return deOutroTitulo(id.Chave, devolvido, enviado);
    }
    if (!algum) return semMembro(id.Chave);
  }
  return AEnviado;
}

}  // namespace orvo::boleto
