// nfse_legacy/retorno/pnfs_leitura_resposta.cpp — the reading helpers every reply reader shares.
#include "nfse_legacy/retorno/pnfs_leitura_resposta.h"

#include <exception>

#include "foundation/util_bytes.h"
#include "foundation/util_strings.h"
#include "nfse_legacy/codes/pnfs_conversao.h"
#include "nfse_legacy/codes/pnfs_limpeza_resposta.h"
#include "nfse_legacy/leitura/pnfs_nfse_r_campos.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"
#include "platform/rtl/variant.h"

namespace orvo::nfse_legacy {

namespace {

// Byte offset of the code point number `n` (0-based) of a UTF-8 text; the size when it has
// fewer.
size_t DeslocamentoCaractereLeituraResposta(std::string_view texto, size_t n) {
  size_t pos = 0;
  for (size_t visto = 0; pos < texto.size() && visto < n; ++visto) {
    ++pos;
    while (pos < texto.size() && (static_cast<unsigned char>(texto[pos]) & 0xC0) == 0x80) ++pos;
  }
  return pos;
}

bool EmBrancoLeituraResposta(std::string_view texto) {
  for (char c : texto)
    if (static_cast<unsigned char>(c) > ' ') return false;
  return true;
}

std::string SubstituirTodosLeituraResposta(std::string texto, std::string_view de, std::string_view para) {
  for (size_t p = texto.find(de); p != std::string::npos; p = texto.find(de, p + para.size()))
    texto.replace(p, de.size(), para);
  return texto;
}

// The lines of a text (LF or CR LF); a last line break opens no empty line.
std::vector<std::string> LinhasLeituraResposta(const std::string& texto) {
  std::vector<std::string> linhas;
  size_t inicio = 0;
  while (inicio < texto.size()) {
    size_t fim = texto.find('\n', inicio);
    if (fim == std::string::npos) fim = texto.size();
    std::string linha = texto.substr(inicio, fim - inicio);
    if (!linha.empty() && linha.back() == '\r') linha.pop_back();
    linhas.push_back(std::move(linha));
    inicio = fim + 1;
  }
  return linhas;
}

// The value of the first "name=value" line of that name; empty when there is none.
std::string ValorDaLinhaLeituraResposta(const std::vector<std::string>& linhas, std::string_view nome) {
  for (const std::string& linha : linhas)
    if (linha.size() > nome.size() && linha.compare(0, nome.size(), nome) == 0 && linha[nome.size()] == '=')
      return linha.substr(nome.size() + 1);
  return {};
}

}  // namespace

void PrepararLeitorRespostaNFSe(dfe::TLeitor& Leitor, TnfseProvedor Provedor, bool comLang) {
  Leitor.Arquivo = foundation::Utf8ParaTexto(LimparRespostaNFSe(Leitor.Arquivo, Provedor, comLang));
  Leitor.Grupo = Leitor.Arquivo;
}

std::string LerTextoRespostaNFSe(dfe::TLeitor& Leitor, std::string_view Tag) {
  return rtl::VarToStr(Leitor.rCampo(dfe::TOrvoTipoCampo::tcStr, Tag));
}

rtl::TDateTime LerDataRespostaNFSe(dfe::TLeitor& Leitor, dfe::TOrvoTipoCampo Tipo, std::string_view Tag) {
  return leitura::DataDaLeitura(Leitor, Tipo, Tag);
}

bool ExtrairGrupoRespostaNFSe(dfe::TLeitor& Leitor, int Nivel, std::string_view Tag, int Item) {
  return !Leitor.rExtrai(Nivel, Tag, "", Item).empty();
}

std::string TextoDaFalhaAtualNFSe() {
  try {
    throw;
  } catch (const std::exception& e) {
    if (*e.what() != '\0') return e.what();
  } catch (...) {
  }
  return "erro desconhecido na leitura";
}

TnfseTipoRPS TipoRPSRespostaNFSe(dfe::TLeitor& Leitor, TnfseProvedor Provedor) {
  const std::string texto = LerTextoRespostaNFSe(Leitor, "Tipo");
  if (texto.empty()) return trRPS;
  bool ok = false;
  const TnfseTipoRPS tipo =
      Provedor == proAgili ? kTipoRPSAgiliNFSe.Valor(ok, texto) : TextoParaTipoRPSNFSe(ok, texto);
  if (!ok) leitura::CampoInvalidoDaLeitura(Leitor, "Tipo", texto);
  return tipo;
}

std::string TextoSemTagsRespostaNFSe(std::string_view Valor) {
  std::string texto;
  texto.reserve(Valor.size());
  bool emTag = false;
  for (char c : Valor) {
    if (c == '<') emTag = true;
    else if (c == '>') emTag = false;
    else if (!emTag) texto += c;
  }
  return rtl::Trim(texto);
}

void LerChaveSPRespostaNFSe(dfe::TLeitor& Leitor, TChaveNFeRPS& Chave) {
  if (ExtrairGrupoRespostaNFSe(Leitor, 3, "ChaveNFe")) {
    Chave.InscricaoPrestador = LerTextoRespostaNFSe(Leitor, "InscricaoPrestador");
    // The provider's schema names the NFS-e number "NumeroNFe" here as in the keys list; a reply
    // writing "Numero" is read too.
    Chave.Numero = LerTextoRespostaNFSe(Leitor, "NumeroNFe");
    if (Chave.Numero.empty()) Chave.Numero = LerTextoRespostaNFSe(Leitor, "Numero");
    Chave.CodigoVerificacao = LerTextoRespostaNFSe(Leitor, "CodigoVerificacao");
  }
  if (ExtrairGrupoRespostaNFSe(Leitor, 3, "ChaveRPS")) {
    Chave.InscricaoPrestador = LerTextoRespostaNFSe(Leitor, "InscricaoPrestador");
    Chave.SerieRPS = LerTextoRespostaNFSe(Leitor, "SerieRPS");
    Chave.NumeroRPS = LerTextoRespostaNFSe(Leitor, "NumeroRPS");
  }
}

void LerInformacoesLoteSPRespostaNFSe(dfe::TLeitor& Leitor, TInformacoesLote& Lote, std::string_view TagQuantidade) {
  Lote.NumeroLote = LerTextoRespostaNFSe(Leitor, "NumeroLote");
  Lote.InscricaoPrestador = LerTextoRespostaNFSe(Leitor, "InscricaoPrestador");
  Lote.CPFCNPJRemetente = LerTextoRespostaNFSe(Leitor, "CNPJ");
  if (Lote.CPFCNPJRemetente.empty()) Lote.CPFCNPJRemetente = LerTextoRespostaNFSe(Leitor, "CPF");
  Lote.DataEnvioLote = LerDataRespostaNFSe(Leitor, dfe::TOrvoTipoCampo::tcDatHor, "DataEnvioLote");
  Lote.QtdNotasProcessadas = leitura::InteiroDaLeitura(Leitor, TagQuantidade);
  Lote.TempoProcessamento =
      leitura::InteiroDaLeitura(Leitor, "TempoProcessamento");
  Lote.ValorTotalServico = leitura::DecimalDaLeitura(Leitor, dfe::TOrvoTipoCampo::tcDe2, "ValorTotalServicos");
}

std::vector<std::string> ElementosRespostaNFSe(std::string_view Texto, std::string_view Nome) {
  const std::string abertura = "<" + std::string(Nome) + ">";
  const std::string fechamento = "</" + std::string(Nome) + ">";
  std::vector<std::string> elementos;
  size_t p = Texto.find(abertura);
  while (p != std::string_view::npos) {
    const size_t fim = Texto.find(fechamento, p + abertura.size());
    if (fim == std::string_view::npos) break;
    elementos.emplace_back(Texto.substr(p, fim + fechamento.size() - p));
    p = Texto.find(abertura, fim + fechamento.size());
  }
  return elementos;
}

bool MensagemGiapRespostaNFSe(const std::string& Nota, std::string& Codigo, std::string& Mensagem,
                              std::string& Correcao) {
  const std::string texto = SubstituirTodosLeituraResposta(
      SubstituirTodosLeituraResposta(Nota, "<messages", "\n<messages"), "</notaFiscal>", "");
  std::vector<std::string> linhas;
  for (std::string linha : LinhasLeituraResposta(texto)) {
    if (linha.find("messages") != std::string::npos) {
      linha = SubstituirTodosLeituraResposta(linha, "<messages ", "");
      linha = SubstituirTodosLeituraResposta(linha, "/>", "");
      linha = SubstituirTodosLeituraResposta(linha, "\"", "");
      linha = SubstituirTodosLeituraResposta(linha, "message", "\nmessage");
    }
    for (std::string& parte : LinhasLeituraResposta(linha)) linhas.push_back(std::move(parte));
  }
  if (linhas.size() < 2) return false;
  Codigo = ValorDaLinhaLeituraResposta(linhas, "code");
  const std::string valor = ValorDaLinhaLeituraResposta(linhas, "message");
  const size_t doisPontos = valor.rfind(':');
  if (doisPontos == std::string::npos) {
    Mensagem.clear();
    Correcao = valor;
  } else {
    Mensagem = valor.substr(0, doisPontos);
    Correcao = valor.substr(doisPontos + 1);
  }
  return true;
}

std::string CodigoMotivoInfiscNFSe(std::string_view Motivo) {
  if (Motivo.find("Error") == std::string_view::npos) return {};
  const size_t branco = Motivo.find(' ');
  if (branco == std::string_view::npos) return {};
  return foundation::FiltrarDigitos(Motivo.substr(0, branco + 1));
}

bool DividirMensagemELNFSe(std::string_view Conteudo, std::string& Codigo, std::string& Mensagem) {
  const std::string_view texto = Conteudo.substr(DeslocamentoCaractereLeituraResposta(Conteudo, 7));
  if (EmBrancoLeituraResposta(texto)) return false;
  Codigo = std::string(Conteudo.substr(0, DeslocamentoCaractereLeituraResposta(Conteudo, 4)));
  Mensagem = std::string(texto);
  return true;
}

bool MesmoNumeroRespostaNFSe(const std::string& A, const std::string& B) {
  int64_t a = 0, b = 0;
  if (rtl::TryStrToInt64(rtl::Trim(A), a) && a >= 0 && rtl::TryStrToInt64(rtl::Trim(B), b) && b >= 0) return a == b;
  return rtl::Trim(A) == rtl::Trim(B);
}

std::string OutroNumeroRespostaNFSe(const std::string& Nomeado, const std::string& Pedido, std::string_view Termo,
                                    std::string_view Verbo) {
  const std::string nomeado = rtl::Trim(Nomeado), pedido = rtl::Trim(Pedido);
  if (nomeado.empty() || pedido.empty() || MesmoNumeroRespostaNFSe(nomeado, pedido)) return "";
  const std::string termo(Termo);
  return "A resposta é sobre o " + termo + " " + nomeado + ", não o " + termo + " " + pedido + " " + std::string(Verbo);
}

}  // namespace orvo::nfse_legacy
