#include "tef/tef_vespague.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

#include "foundation/util_bytes.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/net/socket_error.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/utf8_text.h"
#include "tef/orvo_tefd.h"
#include "tef/tef_txt.h"

namespace orvo::tef {

namespace {

using O = TOrvoTEFDOperacaoMensagem;


// A value as it travels, without one pair of enclosing quotes.
std::string SemAspas(std::string_view bruto) {
  std::string t = rtl::Trim(bruto);
  if (!t.empty() && t.front() == '"') t.erase(0, 1);
  if (!t.empty() && t.back() == '"') t.pop_back();
  return t;
}

// The program's text of a value held escaped in the wire's code page.
std::string TextoDoValor(std::string_view escapado) {
  return rtl::Cp1252ToUtf8(foundation::DesescaparBytes(escapado));
}

bool LerInteiro(std::string_view texto, int64_t& valor) {
  const std::string t = rtl::Trim(texto);
  if (t.empty()) return false;
  const char* fim = t.data() + t.size();
  auto [p, erro] = std::from_chars(t.data() + (t[0] == '+' ? 1 : 0), fim, valor);
  return erro == std::errc() && p == fim;
}

// A field's number: blank is 0 (the field absent); any other text that is no whole number (of
// 32 bits with `b32`) fails naming the field.
int64_t InteiroDoCampo(const std::string& ANome, std::string_view ATexto, bool b32 = false) {
  if (rtl::Trim(ATexto).empty()) return 0;
  int64_t v = 0;
  if (!LerInteiro(ATexto, v) || (b32 && (v > INT32_MAX || v < INT32_MIN)))
    throw foundation::EOrvoInformacaoInvalida(ANome, rtl::Trim(ATexto));
  return v;
}

// A field's decimal ("10.5", "10,50"); blank is 0, any other text that is no number fails.
double DecimalDoCampo(const std::string& ANome, std::string_view ATexto) {
  const std::string t = rtl::Trim(ATexto);
  if (t.empty()) return 0;
  try {
    return foundation::ConverterTextoEmFloat(t);
  } catch (const std::exception&) {
    throw foundation::EOrvoInformacaoInvalida(ANome, t);
  }
}

// A list value: items in quotes separated by ";" (a whole list again in quotes is read too).
void DividirLista(std::string bruto, rtl::TStringList& itens) {
  itens.Clear();
  bruto = rtl::Trim(bruto);
  if (bruto.size() >= 2 && bruto.starts_with("\"\"") && bruto.ends_with("\"\"")) bruto = bruto.substr(1, bruto.size() - 2);
  if (bruto.empty()) return;
  size_t inicio = 0;
  while (true) {
    const size_t p = bruto.find("\";\"", inicio);
    itens.Add(TextoDoValor(SemAspas(bruto.substr(inicio, p == std::string::npos ? std::string::npos : p + 1 - inicio))));
    if (p == std::string::npos) break;
    inicio = p + 2;
  }
}

int Numero2(std::string_view t, size_t pos, size_t n) {
  if (pos + n > t.size()) return -1;
  int v = 0;
  for (size_t i = pos; i < pos + n; ++i) {
    if (t[i] < '0' || t[i] > '9') return -1;
    v = v * 10 + (t[i] - '0');
  }
  return v;
}

// Card numbers in a frame as a log may show them.
std::string FrameParaLog(std::string_view frame) { return MascararPANsNoTexto(frame); }

}  // namespace

rtl::TDateTime LerDataHoraVeSPague(std::string_view ATexto) {
  const std::string t = rtl::Trim(ATexto);
  int ano, mes, dia;
  if (t.size() >= 10 && t[4] == '-' && t[7] == '-') {
    ano = Numero2(t, 0, 4), mes = Numero2(t, 5, 2), dia = Numero2(t, 8, 2);
  } else if (t.size() >= 10 && t[2] == '/' && t[5] == '/') {
    dia = Numero2(t, 0, 2), mes = Numero2(t, 3, 2), ano = Numero2(t, 6, 4);
  } else {
    return 0;
  }
  rtl::TDateTime data = 0;
  if (ano < 1 || !rtl::TryEncodeDate(static_cast<uint16_t>(ano), static_cast<uint16_t>(mes), static_cast<uint16_t>(dia), data))
    return 0;
  // After the date, nothing or a time "hh:nn", "hh:nn:ss" or "hh:nn:ss.zzz" (after a blank or a
  // "T"); a time that does not read makes the whole value unreadable, never a midnight.
  std::string r = t.substr(10);
  if (!r.empty() && (r[0] == ' ' || r[0] == 'T')) r.erase(0, 1);
  r = rtl::Trim(r);
  if (r.empty()) return data;
  const int h = Numero2(r, 0, 2), n = r.size() >= 5 && r[2] == ':' ? Numero2(r, 3, 2) : -1;
  int s = 0, z = 0;
  if (r.size() > 5) s = r[5] == ':' ? Numero2(r, 6, 2) : -1;
  if (r.size() > 8) z = r[8] == '.' && r.size() == 12 ? Numero2(r, 9, 3) : -1;
  rtl::TDateTime hora = 0;
  if (h < 0 || n < 0 || s < 0 || z < 0 || (r.size() > 5 && r.size() < 8) ||
      !rtl::TryEncodeTime(static_cast<uint16_t>(h), static_cast<uint16_t>(n), static_cast<uint16_t>(s),
                          static_cast<uint16_t>(z), hora))
    return 0;
  return data + hora;
}

// ---- Frame ---------------------------------------------------------------------------------------

TOrvoTEFDVeSPagueCmd::TOrvoTEFDVeSPagueCmd() { Clear(); }

void TOrvoTEFDVeSPagueCmd::Clear() {
  Params.Clear();
  fSequencial = 0;
  IsColeta = false;
}

void TOrvoTEFDVeSPagueCmd::Definir(const std::string& ANome, const std::string& AValorBruto) {
  const std::string linha = ANome + "=" + AValorBruto;
  const int i = Params.IndexOfName(ANome);
  if (i >= 0) Params.SetStrings(i, linha);
  else Params.Add(linha);
}

void TOrvoTEFDVeSPagueCmd::AddParamString(const std::string& ANome, const std::string& AValor) {
  Definir(ANome, "\"" + foundation::EscaparBytes(rtl::Utf8ToCp1252(AValor)) + "\"");
}

void TOrvoTEFDVeSPagueCmd::AddParamInteger(const std::string& ANome, int64_t AValor) {
  AddParamString(ANome, std::to_string(AValor));
}

void TOrvoTEFDVeSPagueCmd::AddParamDouble(const std::string& ANome, double AValor) {
  AddParamString(ANome, foundation::FloatParaTextoComSeparador(AValor, U'.'));
}

void TOrvoTEFDVeSPagueCmd::AddParamDateTime(const std::string& ANome, rtl::TDateTime AValor, char ATipo) {
  const char t = static_cast<char>(std::toupper(static_cast<unsigned char>(ATipo)));
  const char* formato = t == 'D' ? "yyyy-mm-dd" : (t == 'H' || t == 'T') ? "hh:nn:ss.zzz" : "yyyy-mm-dd hh:nn:ss.zzz";
  AddParamString(ANome, rtl::FormatDateTime(formato, AValor));
}

void TOrvoTEFDVeSPagueCmd::AddParamStrings(const std::string& ANome, const rtl::TStringList& AValores) {
  std::string lista;
  for (int i = 0; i < AValores.Count(); ++i) lista += (i ? ";\"" : "\"") + AValores[i] + "\"";
  AddParamString(ANome, lista);
}

std::string TOrvoTEFDVeSPagueCmd::GetParamString(const std::string& ANome) const {
  return TextoDoValor(SemAspas(Params.Values(ANome)));
}

int32_t TOrvoTEFDVeSPagueCmd::GetParamInteger(const std::string& ANome) const {
  return static_cast<int32_t>(InteiroDoCampo(ANome, GetParamString(ANome), true));
}

double TOrvoTEFDVeSPagueCmd::GetParamDouble(const std::string& ANome) const {
  return DecimalDoCampo(ANome, GetParamString(ANome));
}

rtl::TDateTime TOrvoTEFDVeSPagueCmd::GetParamDateTime(const std::string& ANome) const {
  return LerDataHoraVeSPague(GetParamString(ANome));
}

void TOrvoTEFDVeSPagueCmd::GetParamStrings(const std::string& ANome, rtl::TStringList& AValores) const {
  DividirLista(Params.Values(ANome), AValores);
}

int32_t TOrvoTEFDVeSPagueCmd::Sequencial() {
  if (fSequencial == 0) fSequencial = GetParamInteger(NomeSequencial());
  return fSequencial;
}

void TOrvoTEFDVeSPagueCmd::SetSequencial(int32_t AValor) {
  fSequencial = AValor;
  if (!IsColeta) fSequencialServico = AValor;
  AddParamInteger(NomeSequencial(), AValor);
}

int32_t TOrvoTEFDVeSPagueCmd::Retorno() const { return GetParamInteger(NomeRetorno()); }

void TOrvoTEFDVeSPagueCmd::SetRetorno(int32_t AValor) { AddParamInteger(NomeRetorno(), AValor); }

void TOrvoTEFDVeSPagueCmd::ExigirRetorno() const {
  // Never read as 0, which would accept the frame.
  if (rtl::Trim(GetParamString(NomeRetorno())).empty()) throw foundation::EOrvoInformacaoInvalida(NomeRetorno(), "");
}

int32_t TOrvoTEFDVeSPagueCmd::SequencialRecebido() {
  // Never read as 0, which would start the sequences again.
  if (rtl::Trim(GetParamString(NomeSequencial())).empty())
    throw foundation::EOrvoInformacaoInvalida(NomeSequencial(), "");
  return Sequencial();
}

void TOrvoTEFDVeSPagueCmd::SetServico(const std::string& AValor) {
  const int32_t anterior = fSequencial;
  Params.Clear();
  IsColeta = false;
  SetSequencial(anterior + 1);
  SetRetorno(1);
  AddParamString("servico", AValor);
}

std::string TOrvoTEFDVeSPagueCmd::FrameEnvio() const {
  std::string frame;
  for (const std::string& l : Params) frame += l + "\r\n";
  return foundation::DesescaparBytes(frame);
}

void TOrvoTEFDVeSPagueCmd::SetFrameEnvio(std::string_view AFrame) {
  Params.Clear();
  fSequencial = 0;
  std::string t = foundation::SubstituirTextoRapido(std::string(AFrame), "\r\n", "\n");
  // A value that begins with a line break keeps it.
  t = foundation::SubstituirTextoRapido(t, "=\"\n", "=\"\\x0A");
  // A line ends at a quote followed by a line break; any other break belongs to its value.
  size_t inicio = 0;
  while (inicio < t.size()) {
    const size_t p = t.find("\"\n", inicio);
    const std::string linha = t.substr(inicio, p == std::string::npos ? std::string::npos : p + 1 - inicio);
    if (!rtl::Trim(linha).empty()) Params.Add(foundation::EscaparBytes(linha));
    if (p == std::string::npos) break;
    inicio = p + 2;
  }
  IsColeta = GetParamInteger("automacao_coleta_sequencial") > 0;
}

// ---- Reply record -----------------------------------------------------------------------------------

void TOrvoTEFDRespVeSPague::GravaInformacao(const std::string& PalavraChave, const std::string& Informacao) {
  FConteudo.GravaInformacao(PalavraChave, foundation::EscaparBytes(foundation::DesescaparBytes(SemAspas(Informacao))));
}

void TOrvoTEFDRespVeSPague::ConteudoToProperty() {
  ValorTotal = 0;
  ImagemComprovante1aVia.Clear();
  ImagemComprovante2aVia.Clear();
  std::string valoresParcelas, vencimentosParcelas;
  // Dates that do not read fail as the numbers do; blank is no date.
  auto data = [](const std::string& chave, const std::string& t) {
    const rtl::TDateTime d = LerDataHoraVeSPague(t);
    if (d == 0 && !rtl::Trim(t).empty()) throw foundation::EOrvoInformacaoInvalida(chave, rtl::Trim(t));
    return d;
  };
  for (int i = 0; i < FConteudo.Count(); ++i) {
    const std::string bruto = FConteudo.Conteudo()[i];
    const size_t sep = bruto.find(" = ");
    if (sep == std::string::npos) continue;
    const std::string chave = rtl::Utf8LowerCase(bruto.substr(0, sep));
    const std::string valor = bruto.substr(sep + 3);
    const std::string texto = TextoDoValor(valor);
    if (chave == "transacao_administradora") {
      NFCeSAT.Bandeira = NomeAdministradora = Rede = texto;
    } else if (chave == "transacao_autorizacao") {
      NFCeSAT.Autorizacao = CodigoAutorizacaoTransacao = texto;
    } else if (chave == "transacao_codigo_vespague" || chave == "transacao_codigo_vspague") {
      NumeroLoteTransacao = InteiroDoCampo(chave, texto);
    } else if (chave == "transacao_comprovante_1via") {
      ImagemComprovante1aVia.SetText(foundation::TrocarQuebrasDeLinha(texto, "\r\n"));
    } else if (chave == "transacao_comprovante_2via") {
      ImagemComprovante2aVia.SetText(foundation::TrocarQuebrasDeLinha(texto, "\r\n"));
    } else if (chave == "transacao_comprovante_resumido" || chave == "transacao_valor_taxa_embarque" ||
               chave == "transacao_valor_taxa_servico") {
    } else if (chave == "transacao_data") {
      DataHoraTransacaoComprovante = data(chave, texto);
    } else if (chave == "transacao_financiado") {
      TipoParcelamento = rtl::Utf8LowerCase(texto) == "estabelecimento" ? 0 : 1;
    } else if (chave == "transacao_nsu") {
      NSU = texto;
    } else if (chave == "transacao_pagamento") {
      ModalidadePagto = texto;
    } else if (chave == "transacao_parcela") {
      QtdParcelas = static_cast<int32_t>(InteiroDoCampo(chave, texto, true));
    } else if (chave == "transacao_parcela_valor") {
      valoresParcelas = valor;
    } else if (chave == "transacao_parcela_vencimento") {
      vencimentosParcelas = valor;
    } else if (chave == "transacao_produto") {
      ModalidadePagtoDescrita = texto;
    } else if (chave == "transacao_tipo_cartao") {
      const std::string tipo = rtl::Utf8LowerCase(texto);
      TipoTransacao = tipo == "debito" ? 20 : 10;
      Debito = tipo == "debito";
      Credito = tipo == "credito";
    } else if (chave == "transacao_valor") {
      ValorTotal = DecimalDoCampo(chave, texto);
    } else if (chave == "transacao_valor_ajuste") {
      Desconto = DecimalDoCampo(chave, texto);
    } else if (chave == "transacao_valor_saque") {
      Saque = DecimalDoCampo(chave, texto);
    } else if (chave == "transacao_vencimento") {
      DataVencimento = data(chave, texto);
    } else if (chave == "027-000") {
      Finalizacao = texto;
    } else if (chave == "estabelecimento") {
      Estabelecimento = texto;
    } else if (chave == "transacao_rede_cnpj") {
      NFCeSAT.CNPJCredenciadora = texto;
    } else if (chave == "transacao_cartao_numero") {
      NFCeSAT.UltimosQuatroDigitos = texto;
    } else {
      ProcessarTipoInterno(FConteudo.Linha(i));
    }
  }
  QtdLinhasComprovante = ImagemComprovante1aVia.Count() > 0 ? ImagemComprovante1aVia.Count()
                                                            : ImagemComprovante2aVia.Count();
  if (!valoresParcelas.empty() && !vencimentosParcelas.empty()) {
    Parcelas.clear();
    rtl::TStringList valores, vencimentos;
    DividirLista(valoresParcelas, valores);
    DividirLista(vencimentosParcelas, vencimentos);
    // The first item of each list is not an instalment.
    if (valores.Count() == vencimentos.Count())
      for (int i = 1; i < valores.Count(); ++i)
        Parcelas.push_back({data("transacao_parcela_vencimento", vencimentos[i]),
                            DecimalDoCampo("transacao_parcela_valor", valores[i]), ""});
  }
}

// ---- Manager ------------------------------------------------------------------------------------------

TOrvoTEFDVeSPague::TOrvoTEFDVeSPague(TOrvoTEFD& AOwner)
    : TOrvoTEFDClass(AOwner, TOrvoTEFDTipo::gpVeSPague, "VeSPague") {
  SetArqReq("");
  SetArqResp("");
  SetArqSTS("");
  SetArqTemp("");
  SetGPExeName("");
  auto r = std::make_unique<TOrvoTEFDRespVeSPague>();
  r->TipoGP = TOrvoTEFDTipo::gpVeSPague;
  DefinirResposta(std::move(r));
}

TOrvoTEFDVeSPague::~TOrvoTEFDVeSPague() {
  if (fSocket) fSocket->Close();
}

TOrvoTEFDRespVeSPague& TOrvoTEFDVeSPague::RespVeSPague() const {
  return static_cast<TOrvoTEFDRespVeSPague&>(Resp());
}

void TOrvoTEFDVeSPague::SetTimeOut(int32_t AValor) {
  if (AValor == fTimeOut) return;
  if (AValor < 100) throw EOrvoTEFDErro("Valor mínimo deve ser 100");
  fTimeOut = AValor;
}

std::string TOrvoTEFDVeSPague::ErroDoSocket() const {
  return std::to_string(fSocket->LastError()) + "-" + fSocket->LastErrorDesc();
}

int TOrvoTEFDVeSPague::Conectar() {
  if (!fSocket) fSocket = std::make_unique<net::TcpSocket>();
  fSocket->Close();
  // The port as the settings give it: a text that is no port is refused naming it, never the
  // digits it starts with (another service) or port 0.
  int porta = 0;
  const std::string p = rtl::Trim(Porta);
  const auto [fim, erro] = std::from_chars(p.data(), p.data() + p.size(), porta);
  if (p.empty() || erro != std::errc() || fim != p.data() + p.size() || porta < 1 || porta > 65535)
    throw EOrvoTEFDErro("Porta do V&SPague inválida: \"" + Porta + "\"");
  return fSocket->Connect(EnderecoIP, static_cast<uint16_t>(porta), fTimeOut) ? 0 : fSocket->LastError();
}

void TOrvoTEFDVeSPague::Desconectar() {
  if (fSocket) fSocket->Close();
}

void TOrvoTEFDVeSPague::Transmitir() {
  const std::string frame = ReqVS.FrameEnvio() + kTerminadorVeSPague;
  for (int tentativa = 0;; ++tentativa) {
    GravaLog("TRANSMITINDO ->\r\n" + FrameParaLog(frame));
    const bool ok = fSocket->Send(frame, fTimeOut);
    const int erro = ok ? 0 : fSocket->LastError();
    GravaLog("  TRANSMITIDO, (" + std::to_string(erro) + ") " + (ok ? "" : fSocket->LastErrorDesc()) + "\r\n");
    if (ok) return;
    // A connection the client dropped is made again once.
    if (tentativa == 0 && (erro == net::kErrorConnectionReset || erro == net::kErrorNotConnected)) {
      GravaLog("** Tentando Re-conexao");
      Owner().Troca.PausarOuParar(1000);
      if (Conectar() == 0) continue;
    }
    throw EOrvoTEFDErro("Erro ao Transmitir Comando para V&SPague\r\nEndereço: " + EnderecoIP + "\r\n" + "Porta: " +
                        Porta + "\r\n" + "Erro: " + ErroDoSocket());
  }
}

void TOrvoTEFDVeSPague::AbortarColeta(const std::string& ALinha) {
  GravaLog(ALinha);
  const int32_t s = ReqVS.Sequencial();
  ReqVS.Clear();
  ReqVS.IsColeta = true;
  ReqVS.SetSequencial(s + 1);
  ReqVS.SetRetorno(9);
  Transmitir();
}

void TOrvoTEFDVeSPague::TransmitirEReceber() {
  if (!fSocket) throw EOrvoTEFDErro("TEF " + Name() + " não inicializado");
  RespVS.Clear();
  Transmitir();
  int reenvios = 0;
  bool abortada = false;
  while (true) {
    GravaLog("Aguardando Resposta do V&SPague");
    const std::string frame = fSocket->RecvTerminated(Terminador, fTimeOut);
    const int erro = fSocket->LastError();
    if (erro != 0) {
      GravaLog("<- ERRO, (" + std::to_string(erro) + ") " + fSocket->LastErrorDesc());
      if (erro != net::kErrorTimedOut)
        throw EOrvoTEFDErro("Erro ao Receber resposta do V&SPague\r\nEndereço: " + EnderecoIP + "\r\n" + "Porta: " +
                            Porta + "\r\n" + "Erro: " + ErroDoSocket());
      bool interromper = false;
      if (Owner().OnAguardaResp) Owner().OnAguardaResp("23", 0, interromper);
      if (interromper) {
        // A client that did not answer the abort either has hung: it is not aborted again.
        if (abortada)
          throw EOrvoTEFDErro("O V&SPague não respondeu à interrupção da coleta\r\nEndereço: " + EnderecoIP + "\r\n" +
                              "Porta: " + Porta);
        abortada = true;
        AbortarColeta("** Interrompido pelo usuário **");
      }
      continue;
    }
    GravaLog("<- RECEBIDO\r\n" + FrameParaLog(frame));
    RespVS.SetFrameEnvio(frame);
    RespVS.ExigirRetorno();
    const int32_t retorno = RespVS.Retorno();
    if (retorno == 2) {
      // The client tells the sequence it expects: the same request goes again under it, a few
      // times at most (a client that refuses every sequence is not followed forever).
      if (++reenvios > TentativasConversa)
        throw EOrvoTEFDErro("O V&SPague recusou o sequencial após " + std::to_string(TentativasConversa) +
                            " tentativas");
      ReqVS.SetSequencial(RespVS.SequencialRecebido());
      Transmitir();
      continue;
    }
    if (retorno == 9) AbortarColeta("** Erro de dados inválidos **");
    AvaliarRetorno();
    return;
  }
}

void TOrvoTEFDVeSPague::AvaliarRetorno() {
  const int32_t retorno = RespVS.Retorno();
  if (retorno == 0 || retorno == 1 || retorno == 3) return;
  std::string msg = RespVS.GetParamString(RespVS.IsColeta ? "automacao_coleta_mensagem" : "mensagem");
  if (msg.empty()) {
    if (retorno == 2) msg = "Sequencial Inválido";
    else if (retorno == 5 || retorno == 9) msg = "Parâmetros insuficientes ou inválidos";
    else if (retorno == 8) msg = "Tempo limite de espera excedido";
  }
  if (msg.empty()) return;
  if (retorno == 9) {
    ReqVS.SetSequencial(ReqVS.SequencialServico());
    FinalizarConversa();
  }
  throw EOrvoTEFDSTSInvalido(msg);
}

void TOrvoTEFDVeSPague::IniciarConversa() {
  if (!fFinalizado) return;
  for (int tentativa = 0; tentativa < TentativasConversa; ++tentativa) {
    fFinalizado = false;
    ReqVS.SetServico("iniciar");
    ReqVS.AddParamString("aplicacao", Aplicacao);
    ReqVS.AddParamString("versao", AplicacaoVersao);
    ReqVS.AddParamString("aplicacao_tela", AplicacaoTela);
    ReqVS.AddParamString("terminal", Terminal);
    TransmitirEReceber();
    if (RespVS.SequencialRecebido() < ReqVS.Sequencial()) ReqVS.SetSequencial(RespVS.Sequencial());
    if (RespVS.Retorno() == 1 && RespVS.Servico() == "iniciar") return;
  }
  fFinalizado = true;
  throw EOrvoTEFDErro("O V&SPague não abriu a conversa após " + std::to_string(TentativasConversa) + " tentativas");
}

void TOrvoTEFDVeSPague::FinalizarConversa() {
  if (fFinalizado) return;
  fFinalizado = true;
  ReqVS.SetServico("finalizar");
  TransmitirEReceber();
  if (RespVS.SequencialRecebido() < ReqVS.Sequencial()) ReqVS.SetSequencial(RespVS.Sequencial());
}

int32_t TOrvoTEFDVeSPague::FecharComMensagem() {
  const int32_t inicial = RespVS.Retorno();
  if (RespVS.IsColeta && inicial == 0) ProcessarColeta();
  const std::string msg = RespVS.GetParamString(RespVS.IsColeta ? "automacao_coleta_mensagem" : "mensagem");
  // Closed again until the client answers 1; a client that never does is not waited on forever.
  bool fechada = false;
  for (int tentativa = 0; tentativa < TentativasConversa && !fechada; ++tentativa) {
    const bool aberta = !fFinalizado;
    try {
      FinalizarConversa();
    } catch (const std::exception& e) {
      GravaLog(Name() + " FinalizarConversa: " + e.what());
    }
    fechada = !aberta || RespVS.Retorno() == 1;
    if (!fechada) fFinalizado = false;
  }
  if (!fechada) {
    fFinalizado = true;
    throw EOrvoTEFDErro("O V&SPague não fechou a conversa após " + std::to_string(TentativasConversa) +
                        " tentativas");
  }
  if (!msg.empty()) Owner().DoExibeMsg(O::opmOK, msg);
  return inicial;
}

void TOrvoTEFDVeSPague::FinalizarRequisicao() { FecharComMensagem(); }

void TOrvoTEFDVeSPague::FinalizarDesfazimento() {
  if (FecharComMensagem() == 9) throw EOrvoTEFDErro("A operação de desfazimento será reiniciada.");
}

int32_t TOrvoTEFDVeSPague::EnviarTransacao(const std::string& ATransacao, const std::string& AHeader,
                                           const rtl::TStringList& AExtras, std::string ADocumento, double AValor) {
  if (AguardandoResposta()) throw EOrvoTEFDErro("Requisição anterior não concluida");
  fCancelandoTransacao = rtl::Utf8UpperCase(ATransacao) == "ADMINISTRACAO CANCELAR";
  IniciarConversa();
  ReqVS.SetServico("executar");
  ReqVS.AddParamString("transacao", ATransacao);
  if (AValor > 0) ReqVS.AddParamDouble("transacao_valor", AValor);
  if (!TransacaoOpcao.empty()) ReqVS.AddParamString("transacao_opcao", TransacaoOpcao);
  if (ATransacao == TransacaoCRT) ReqVS.AddParamInteger("transacao_valor_ajuste", 0);
  for (const std::string& l : AExtras) ReqVS.Params.Add(l);
  TransmitirEReceber();

  const int32_t status = RespVS.Retorno();
  Resp().Clear();
  if (status != 0 && status != 1) return status;
  if (ADocumento.empty()) ADocumento = std::to_string(IDSeq());
  const int32_t seq = ReqVS.Sequencial();
  TOrvoTEFArquivo& c = Resp().Conteudo();
  c.GravaInformacao(899, 100, AHeader);
  c.GravaInformacao(899, 101, std::to_string(seq));
  c.GravaInformacao(899, 102, ADocumento);
  c.GravaInformacao(899, 103, std::to_string(static_cast<int64_t>(std::round(AValor * 100))));
  c.GravaInformacao(27, 0, ATransacao + "|" + std::to_string(seq));
  Resp().TipoGP = TOrvoTEFDTipo::gpVeSPague;
  Req().Clear();
  Req().SetHeader(AHeader);
  Req().SetID(seq);
  Req().SetDocumentoVinculado(ADocumento);
  Req().SetValorTotal(AValor);
  return status;
}

int32_t TOrvoTEFDVeSPague::ReceberResultado() {
  MarcarAguardandoResposta(true);
  Owner().BloquearMouseTeclado(true);
  auto sair = [&] {
    Owner().BloquearMouseTeclado(false);
    MarcarAguardandoResposta(false);
  };
  int32_t status = 0;
  try {
    status = RespVS.Retorno();
    if (RespVS.IsColeta) {
      ProcessarColeta();
      status = RespVS.Retorno();
    }
    if (status == 0 || status == 1) {
      Resp().Conteudo().GravaInformacao(899, 101, std::to_string(RespVS.SequencialRecebido()));
      bool comprovante = false;
      for (int i = 0; i < RespVS.Params.Count(); ++i) {
        const std::string nome = RespVS.Params.Names(i);
        if (std::string_view("retorno,sequencial,servico").find(nome) != std::string_view::npos) continue;
        if (nome.starts_with("transacao_comprovante_")) comprovante = true;
        RespVeSPague().GravaInformacao(nome, RespVS.Params.ValueFromIndex(i));
      }
      // A transaction that printed its vouchers and ended with 1 is settled already: no CNF.
      if (comprovante && status == 1) Resp().Conteudo().GravaInformacao(27, 0, "");
      Resp().ConteudoToProperty();
    }
  } catch (const foundation::EOrvoInformacaoInvalida& e) {
    sair();
    // The client keeps the transaction until it is confirmed or undone: one whose result does
    // not read is undone (status 9), and the operation fails with the field.
    const std::string mensagem = "Resposta do V&SPague ilegível: " + std::string(e.what());
    GravaLog(mensagem);
    const std::string fin = rtl::Trim(Resp().Conteudo().LeInformacao(27, 0).AsString());
    if (!fin.empty()) {
      try {
        LiquidarTransacao(fin, 9);
      } catch (const std::exception& x) {
        GravaLog(std::string("Desfazimento não enviado: ") + x.what());
      }
    }
    throw EOrvoTEFDRespostaIlegivel(mensagem);
  } catch (...) {
    sair();
    throw;
  }
  sair();
  return status;
}

void TOrvoTEFDVeSPague::ProcessarColeta() {
  TOrvoTEFD& tef = Owner();
  const int32_t lembrado = ReqVS.Sequencial();
  std::map<int32_t, std::string> respostas;
  bool perguntado = false;
  auto confirmarCancelamento = [&](const std::string& detalhe) {
    return tef.DoExibeMsg(O::opmYesNo, "Data da Venda: " + respostas[3] + "\r\n" + "Valor da Venda: " + respostas[5] +
                                           "\r\n" + detalhe + "Docto: " + respostas[4] + "\r\n" + "\r\n" +
                                           "Confirma o cancelamento desta transação?");
  };
  auto restaurar = [&] {
    ReqVS.Clear();
    ReqVS.IsColeta = false;
    ReqVS.SetSequencial(lembrado);
  };
  try {
    while (RespVS.IsColeta && RespVS.Retorno() == 0) {
      std::string resposta;
      std::string prompt = RespVS.GetParamString("automacao_coleta_mensagem");
      const std::string mascara = RespVS.GetParamString("automacao_coleta_mascara");
      const std::string tipoTexto = RespVS.GetParamString("automacao_coleta_tipo");
      const char tipo = tipoTexto.empty() ? ' ' : tipoTexto[0];
      rtl::TStringList opcoes, memo;
      RespVS.GetParamStrings("automacao_coleta_opcao", opcoes);
      memo.SetText(RespVS.GetParamString("automacao_coleta_video_mensagem"));

      if (fCancelandoTransacao && !perguntado && rtl::Utf8UpperCase(prompt).find("SOLICITANDO") != std::string::npos) {
        if (confirmarCancelamento("") == 7) prompt.clear();
        else SalvarArquivoBackup = false;
        perguntado = true;
      }

      std::optional<double> numero;
      if (opcoes.Count() == 0) {
        if (tipo == 'N') {
          // A number is sent only as one: a text that is not is asked again, and a capture the
          // operator cancels or leaves without a number sends no answer.
          numero = NumeroDigitado(resposta, [&] {
            bool digitado = true;
            tef.BloquearMouseTeclado(false);
            OnObtemCampo(prompt, mascara, tipo, resposta, digitado);
            tef.BloquearMouseTeclado(true);
            return digitado && !rtl::Trim(resposta).empty();
          });
          if (!numero) resposta.clear();
        } else if (tipo != ' ') {
          bool digitado = true;
          tef.BloquearMouseTeclado(false);
          OnObtemCampo(prompt, mascara, tipo, resposta, digitado);
          tef.BloquearMouseTeclado(true);
        } else if (!prompt.empty()) {
          tef.DoExibeMsg(O::opmExibirMsgOperador, prompt);
        }
      } else if (opcoes.Count() == 1) {
        resposta = opcoes[0];
      } else if (opcoes.Count() == 2 && opcoes[0] == "Sim" && opcoes[1] == "Não") {
        const int r = tef.DoExibeMsg(O::opmYesNo, prompt);
        resposta = r == kMrYes ? "Sim" : r == 7 ? "Não" : "";
      } else {
        int32_t item = -1;
        tef.BloquearMouseTeclado(false);
        OnExibeMenu(prompt, opcoes, memo, item);
        tef.BloquearMouseTeclado(true);
        if (item >= 0 && item < opcoes.Count()) resposta = opcoes[item];
      }

      // An option chosen at a numeric step goes as the number it reads as.
      if (double v = 0; tipo == 'N' && !numero && LerNumeroDigitado(resposta, v)) numero = v;

      const int32_t seq = RespVS.Sequencial();
      ReqVS.Clear();
      ReqVS.IsColeta = true;
      ReqVS.SetSequencial(seq);
      if (!resposta.empty()) {
        if (numero)
          ReqVS.AddParamDouble("automacao_coleta_informacao", *numero);
        else
          ReqVS.AddParamString("automacao_coleta_informacao", resposta);
        respostas[seq] = resposta;
      }
      if (fCancelandoTransacao && !perguntado && rtl::Utf8UpperCase(prompt) == "VALOR CANCELAMENTO") {
        if (confirmarCancelamento("Valor a Cancelar: " + respostas[7] + "\r\n") != 7) SalvarArquivoBackup = false;
        perguntado = true;
      }
      ReqVS.SetRetorno(0);
      TransmitirEReceber();
    }
  } catch (...) {
    restaurar();
    throw;
  }
  restaurar();
}

// ---- Start-up --------------------------------------------------------------------------------------------

void TOrvoTEFDVeSPague::Inicializar() {
  if (Inicializado()) return;
  if (!OnExibeMenu) throw EOrvoTEFDErro("Evento \"OnExibeMenu\" não programado");
  if (!OnObtemCampo) throw EOrvoTEFDErro("Evento \"OnObtemCampo\" não programado");
  int erro = Conectar();
  if (erro == net::kErrorConnectionRefused && AutoAtivarGP && !GPExeName().empty() && !GPExeParams.empty()) {
    AtivarGP();
    for (int tentativa = 0; tentativa < 10 && erro == net::kErrorConnectionRefused; ++tentativa) {
      Owner().Troca.PausarOuParar(1000);
      GravaLog("Tentativa de conexão " + std::to_string(tentativa));
      erro = Conectar();
    }
  }
  if (erro != 0)
    throw EOrvoTEFDErro("Erro ao conectar no V&SPague\r\nEndereço: " + EnderecoIP + "\r\n" + "Porta: " + Porta +
                        "\r\n" + "Erro: " + ErroDoSocket());
  GravaLog(Name() + " Inicializado VeSPague");
  IniciarConversa();
  VerificarTransacoesPendentesClass(true);
  MarcarInicializado(true);
}

void TOrvoTEFDVeSPague::DesInicializar() {
  Desconectar();
  fFinalizado = true;
  TOrvoTEFDClass::DesInicializar();
}

void TOrvoTEFDVeSPague::AtivarGP() {
  if (GPExeName().empty()) throw EOrvoTEFDErro("Linha de comando de execuçao do V&SPague Cliente não definida");
  if (GPExeParams.empty())
    throw EOrvoTEFDErro("Parametros de Execução para o V&SPague Cliente não informados\r\nEspecifique: IPSerividor "
                        "Porta  Exemplo:\r\n200.111.222.333 65432");
  GravaLog("Ativando V&SPague Client: " + GPExeName() + " " + GPExeParams);
  // Started directly with its arguments: nothing in the configured texts reaches a shell.
  IniciarPrograma(Local(GPExeName()), SepararArgumentos(GPExeParams));
  Owner().Troca.PausarOuParar(2000);
  Owner().RestaurarFocoAplicacao();
}

void TOrvoTEFDVeSPague::VerificaAtivo() {
  if (Inicializado()) TOrvoTEFDClass::VerificaAtivo();
  else Inicializar();
}

void TOrvoTEFDVeSPague::VerificarTransacoesPendentesClass(bool) {
  char estado;
  try {
    estado = Owner().EstadoECF();
  } catch (const std::exception&) {
    estado = 'O';
  }
  if (estado == 'N' || estado == 'O' || estado == 'P' || estado == 'V') {
    if (!ArquivosDeBackup().empty()) {
      Owner().DoExibeMsg(O::opmOK, "Há pelo menos uma transação PENDENTE.\r\nFavor realizar o DESFAZIMENTO no menu "
                                   "Administrativo -> pedende.\r\nCancelar o cupom fiscal!");
      CancelarTransacoesPendentesClass();
    }
  } else {
    ConfirmarPendentesDoBackup();
  }
}

// ---- Reply processing --------------------------------------------------------------------------------

void TOrvoTEFDVeSPague::ProcessarResposta() {
  ExigirRequisicaoIniciada();
  GravaLog(Name() + " ProcessarResposta: " + Req().Header());
  Owner().SetEstadoResp(TOrvoTEFDRespEstado::respProcessando);
  TOrvoTEFDResp& r = Resp();
  if (r.QtdLinhasComprovante <= 0) {
    if (!r.TextoEspecialOperador.empty()) Owner().DoExibeMsg(O::opmOK, r.TextoEspecialOperador);
    FinalizarRequisicao();
    return;
  }
  auto& pendentes = Owner().RespostasPendentes();
  try {
    auto copia = CriarResposta(Tipo());
    copia->Assign(r);
    pendentes.Add(std::move(copia));
    if (fCancelandoTransacao) Owner().CNF(r.Rede, r.NSU, r.Finalizacao, r.DocumentoVinculado);
    try {
      ImprimirRelatorio();
    } catch (...) {
      SalvarArquivoBackup = true;
      throw;
    }
    SalvarArquivoBackup = true;
    if (Owner().OnDepoisConfirmarTransacoes) Owner().OnDepoisConfirmarTransacoes(pendentes);
  } catch (...) {
    pendentes.Clear();
    throw;
  }
  pendentes.Clear();
}

bool TOrvoTEFDVeSPague::ProcessarRespostaPagamento(const std::string& IndiceFPG_ECF, double Valor) {
  return RegistrarPagamentoPendente(IndiceFPG_ECF, Valor, "Impressora não responde\r\nDeseja imprimir novamente ?");
}

// ---- Operations ----------------------------------------------------------------------------------------

void TOrvoTEFDVeSPague::ATV() {
  IniciarConversa();
  FinalizarConversa();
}

bool TOrvoTEFDVeSPague::PagamentoVeSPague(const std::string& ATransacao, const std::string& AHeader, double Valor,
                                          const std::string& IndiceFPG_ECF, const std::string& DocumentoVinculado) {
  ConferirValorContraSaldo(Valor);
  int32_t status = EnviarTransacao(ATransacao, AHeader, {}, DocumentoVinculado, Valor);
  // The result's fields are read whenever the client answered 0 or 1: an approval answered at
  // once carries them too.
  if (status == 0 || status == 1) status = ReceberResultado();
  if (status != 0 && status != 1) {
    FinalizarRequisicao();
    return false;
  }
  return ProcessarRespostaPagamento(IndiceFPG_ECF, Valor);
}

bool TOrvoTEFDVeSPague::CRT(double Valor, const std::string& IndiceFPG_ECF, const std::string& DocumentoVinculado,
                            int32_t) {
  const std::string transacao = rtl::SameText(TransacaoPix, "digital pagar") ? "Digital Pagar" : TransacaoCRT;
  return PagamentoVeSPague(transacao, "CRT", Valor, IndiceFPG_ECF, DocumentoVinculado);
}

bool TOrvoTEFDVeSPague::CHQ(double Valor, const std::string& IndiceFPG_ECF, const std::string& DocumentoVinculado,
                            const std::string&, char, const std::string&, rtl::TDateTime, const std::string&,
                            const std::string&, const std::string&, const std::string&, const std::string&,
                            const std::string&, const std::string&, const std::string&) {
  return PagamentoVeSPague(TransacaoCHQ, "CHQ", Valor, IndiceFPG_ECF, DocumentoVinculado);
}

bool TOrvoTEFDVeSPague::ADM() {
  std::string transacao = rtl::Trim(TransacaoADM);
  if (transacao.empty()) {
    IniciarConversa();
    ReqVS.SetServico("consultar");
    TransmitirEReceber();
    if (RespVS.Retorno() == 1) {
      rtl::TStringList todas, itens, memo;
      RespVS.GetParamStrings("transacao", todas);
      for (const std::string& t : todas)
        if (std::string_view("Cartao|Cheque").find(rtl::Utf8Copy(t, 1, 6)) == std::string_view::npos) itens.Add(t);
      itens.Sort();
      int32_t item = -1;
      Owner().BloquearMouseTeclado(false);
      OnExibeMenu("Escolha a Transação", itens, memo, item);
      if (item >= 0 && item < itens.Count()) transacao = itens[item];
    }
  }
  if (transacao.empty()) return true;
  int32_t status = EnviarTransacao(transacao, "ADM", {}, "", 0);
  if (status == 0 || status == 1) status = ReceberResultado();
  if (status == 0 || status == 1) ProcessarResposta();
  else FinalizarRequisicao();
  FinalizarConversa();
  return status == 0 || status == 1;
}

bool TOrvoTEFDVeSPague::CNC(const std::string&, const std::string& NSU, rtl::TDateTime DataHoraTransacao, double Valor,
                            const std::string&) {
  rtl::TStringList extras;
  if (!rtl::Trim(NSU).empty()) extras.Add("transacao_nsu=\"" + foundation::EscaparBytes(rtl::Utf8ToCp1252(rtl::Trim(NSU))) + "\"");
  if (DataHoraTransacao > 0) extras.Add("transacao_data=\"" + rtl::FormatDateTime("dd/mm/yyyy", DataHoraTransacao) + "\"");
  int32_t status = EnviarTransacao(TransacaoCNC, "CNC", extras, "", Valor);
  if (status == 0 || status == 1) status = ReceberResultado();
  if (status == 0 || status == 1) ProcessarResposta();
  else FinalizarRequisicao();
  return status == 0 || status == 1;
}

void TOrvoTEFDVeSPague::LiquidarTransacao(const std::string& Finalizacao, int32_t ARetorno) {
  // Finalizacao is "<transaction>|<sequence of its request>": one without its sequence settles
  // nothing, and no reply of an earlier exchange is left to be taken for this one's.
  const size_t p = Finalizacao.find('|');
  int64_t seq = 0;
  if (p == std::string::npos || !LerInteiro(Finalizacao.substr(p + 1), seq) || seq < 1 || seq > INT32_MAX) {
    RespVS.Clear();
    throw foundation::EOrvoInformacaoInvalida("027-000", Finalizacao);
  }
  IniciarConversa();
  ReqVS.SetServico("executar");
  ReqVS.AddParamString("transacao", Finalizacao.substr(0, p));
  ReqVS.SetRetorno(ARetorno);
  ReqVS.SetSequencial(static_cast<int32_t>(seq));
  TransmitirEReceber();
}

void TOrvoTEFDVeSPague::CNF(const std::string&, const std::string& NSU, const std::string& Finalizacao,
                            const std::string&) {
  if (!Finalizacao.empty()) LiquidarTransacao(Finalizacao, 0);
  auto& pendentes = Owner().RespostasPendentes();
  if (pendentes.Count() == 1 || (pendentes.Count() > 0 && pendentes.Objects(pendentes.Count() - 1).NSU == NSU))
    FinalizarRequisicao();
}

void TOrvoTEFDVeSPague::NCN(const std::string&, const std::string& NSU, const std::string& Finalizacao, double Valor,
                            const std::string&) {
  if (Finalizacao.empty()) {
    FinalizarRequisicao();
    return;
  }
  try {
    LiquidarTransacao(Finalizacao, 9);
    FinalizarRequisicao();
  } catch (const std::exception&) {
    if (RespVS.Retorno() != 5) throw;
    TratarTransacaoPendente(NSU, Valor);
  }
}

void TOrvoTEFDVeSPague::TratarTransacaoPendente(const std::string& NSU, double Valor) {
  rtl::TStringList extras;
  if (!rtl::Trim(NSU).empty()) extras.Add("transacao_nsu=\"" + foundation::EscaparBytes(rtl::Utf8ToCp1252(rtl::Trim(NSU))) + "\"");
  if (TemPendencias) TransacaoOpcao = "Confirmar";
  int32_t status = EnviarTransacao(TransacaoPendente, "ADM", extras, "", Valor);
  if (status == 0) ReceberResultado();
  if (TemPendencias) {
    TemPendencias = false;
    FinalizarDesfazimento();
  } else {
    ProcessarResposta();
  }
}

std::string TOrvoTEFDVeSPague::ObtemDadosPinPad(const std::string& pTipoDocumento) {
  std::string resultado;
  auto limpar = [&] {
    ReqVS.Clear();
    RespVS.Clear();
  };
  try {
    IniciarConversa();
    ReqVS.SetServico("coletar");
    ReqVS.AddParamString("mensagem", pTipoDocumento + "E");
    TransmitirEReceber();
    if (RespVS.Retorno() == 1) {
      const std::string info = RespVS.GetParamString("transacao_informacao");
      ReqVS.SetServico("perguntar");
      ReqVS.AddParamString("mensagem", pTipoDocumento + "C+" + info);
      TransmitirEReceber();
      if (RespVS.Retorno() == 1) resultado = info;
    }
  } catch (...) {
    limpar();
    FinalizarConversa();
    throw;
  }
  limpar();
  FinalizarConversa();
  return resultado;
}

}  // namespace orvo::tef
