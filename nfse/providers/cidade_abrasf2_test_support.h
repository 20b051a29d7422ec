// nfse/providers/cidade_abrasf2_test_support.h — what an ABRASF 2.04 city of the local homologation
// service issued (Giss, ISSNet): each RPS of a message issued once (issuer, number, series) as an
// NFS-e numbered after the last, kept across restarts in "emitidas.txt" of the city's records folder
// (one line per NFS-e: number, issuer, RPS, series, its state, declaration), and the NFS-e of each
// as the city returns it. The state is "0" or "1" (cancelled), followed by ">n" when the note n
// substituted it, "<n" when it substitutes the note n, and "@" with the moment it was issued
// (Brasília time, "2026-12-14T10:31:00"; a record of before the moment was kept is dated
// 2026-12-14T10:31:00).
#pragma once
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "tests/support/relogio_brasilia.h"

namespace orvo::nfse::teste {

class NotasDaCidadeAbrasf2 {
 public:
  struct Emitida {
    std::string cnpj, rps, serie, numero, declaracao;
    bool cancelada = false;
    std::string substituidora;  // the note that substituted it (it is cancelled then)
    std::string substituida;    // the note it substitutes
    std::string emissao;        // the moment of issue, Brasília time ("2026-12-14T10:31:00")
  };

  // ACodigo starts each verification code (and the city's protocols).
  NotasDaCidadeAbrasf2(std::filesystem::path ARegistros, std::string ACodigo)
      : FRegistros(std::move(ARegistros)), FCodigo(std::move(ACodigo)) {
    std::filesystem::create_directories(FRegistros);
    Carregar();
  }

  // The text of the first element of that local name in the fragment.
  static std::string Primeiro(const std::string& fragmento, const std::string& nome) {
    const std::vector<std::string> t = TextosDe(fragmento, nome);
    return t.empty() ? "" : t.front();
  }

  // Every RPS of the message issued, their NFS-e numbers in ANumeros; when one was issued before,
  // none is and the answer is the refusal's text.
  std::string Emitir(const std::string& m, std::vector<std::string>& ANumeros) {
    std::vector<Emitida> novas;
    for (const std::string& d : Declaracoes(m)) {
      Emitida e{Primeiro(d, "Cnpj"), Primeiro(d, "Numero"), Primeiro(d, "Serie"), "", d, false, "", "",
                orvo::testing::DataHoraDeBrasilia()};
      for (const Emitida& ja : FEmitidas)
        if (ja.cnpj == e.cnpj && ja.rps == e.rps && ja.serie == e.serie)
          return "RPS " + e.rps + " serie " + e.serie + " ja informado na NFS-e " + ja.numero + ".";
      novas.push_back(std::move(e));
    }
    for (Emitida& e : novas) {
      e.numero = std::to_string(FEmitidas.size() + 1);
      ANumeros.push_back(e.numero);
      FEmitidas.push_back(std::move(e));
    }
    Guardar();
    return {};
  }

  // The receipt of a message with its protocol (received at AData: now, Brasília time).
  static std::string Recibo(const std::string& m, const std::string& AProtocolo,
                            const std::string& AData = orvo::testing::DataHoraDeBrasilia()) {
    return "<NumeroLote>" + Primeiro(m, "NumeroLote") + "</NumeroLote><DataRecebimento>" + AData +
           "</DataRecebimento><Protocolo>" + AProtocolo + "</Protocolo>";
  }

  // The NFS-e of the numbers, each in its CompNfse.
  std::string Lista(const std::vector<std::string>& ANumeros) const {
    std::string lista;
    for (const std::string& numero : ANumeros) lista += CompNfse(*Achar(numero));
    return "<ListaNfse>" + lista + "</ListaNfse>";
  }

  // The "Nfse" element a city of a layout of its own composes for an issued RPS (given the RPS and
  // the records folder, where it may keep what it composed); unset: the layout's ABRASF NFS-e below.
  std::function<std::string(const Emitida&, const std::filesystem::path&)> ComporNfse;

  // The NFS-e of an issued RPS, its declaration as it came, its cancellation when cancelled.
  std::string CompNfse(const Emitida& e) const {
    if (ComporNfse)
      return "<ns4:CompNfse>" + ComporNfse(e, FRegistros) +
             (e.cancelada ? "<ns4:NfseCancelamento versao=\"2.03\"><ns4:Confirmacao><ns4:Pedido/><ns4:DataHora>"
                            "2026-12-15T09:00:00</ns4:DataHora></ns4:Confirmacao></ns4:NfseCancelamento>"
                          : "") +
             "</ns4:CompNfse>";
    const std::string valor = Primeiro(e.declaracao, "ValorServicos");
    return "<ns4:CompNfse><ns4:Nfse versao=\"2.04\"><ns4:InfNfse Id=\"nfse" + e.numero + "\"><ns4:Numero>" + e.numero +
           "</ns4:Numero><ns4:CodigoVerificacao>" + FCodigo + e.numero +
           "</ns4:CodigoVerificacao><ns4:DataEmissao>" + e.emissao + "</ns4:DataEmissao>" +
           (e.substituida.empty() ? "" : "<ns4:NfseSubstituida>" + e.substituida + "</ns4:NfseSubstituida>") +
           "<ns4:ValoresNfse>"
           "<ns4:BaseCalculo>" + valor + "</ns4:BaseCalculo><ns4:ValorLiquidoNfse>" + valor +
           "</ns4:ValorLiquidoNfse></ns4:ValoresNfse><ns4:DeclaracaoPrestacaoServico>" + e.declaracao +
           "</ns4:DeclaracaoPrestacaoServico></ns4:InfNfse></ns4:Nfse>" +
           (e.cancelada ? "<ns4:NfseCancelamento><ns4:Confirmacao><ns4:DataHora>2026-12-15T09:00:00</ns4:DataHora>"
                          "</ns4:Confirmacao></ns4:NfseCancelamento>"
                        : "") +
           (e.substituidora.empty()
                ? ""
                : "<ns4:NfseSubstituicao versao=\"2.04\"><ns4:SubstituicaoNfse><ns4:NfseSubstituidora>" +
                      e.substituidora + "</ns4:NfseSubstituidora></ns4:SubstituicaoNfse></ns4:NfseSubstituicao>") +
           "</ns4:CompNfse>";
  }

  // The NFS-e of that number issued to that issuer cancelled: empty when it was, else the code and
  // text of the refusal (not issued to it, already cancelled).
  std::pair<std::string, std::string> Cancelar(const std::string& numero, const std::string& cnpj,
                                               const char* AInexistente, const char* AJaCancelada) {
    Emitida* e = Achar(numero);
    if (!e || e->cnpj != cnpj) return {AInexistente, "NFS-e inexistente."};
    if (e->cancelada) return {AJaCancelada, "NFS-e ja cancelada."};
    e->cancelada = true;
    Guardar();
    return {};
  }

  // The NFS-e of that number issued to that issuer substituted by the RPS of the message (issued
  // as a new NFS-e, its number in ANova): empty when it was, else the code and text of the refusal
  // (not issued to it, already cancelled or substituted, the RPS issued before with ARpsJaInformado).
  std::pair<std::string, std::string> Substituir(const std::string& numero, const std::string& cnpj,
                                                 const std::string& m, std::string& ANova, const char* AInexistente,
                                                 const char* AJaCancelada, const char* ARpsJaInformado) {
    if (const Emitida* e = Achar(numero); !e || e->cnpj != cnpj) return {AInexistente, "NFS-e inexistente."};
    else if (e->cancelada) return {AJaCancelada, "NFS-e ja cancelada."};
    std::vector<std::string> numeros;
    if (std::string recusa = Emitir(m, numeros); !recusa.empty()) return {ARpsJaInformado, recusa};
    if (numeros.size() != 1) return {AInexistente, "A substituicao leva um RPS."};
    ANova = numeros.front();
    Emitida& antiga = *Achar(numero);
    antiga.cancelada = true;
    antiga.substituidora = ANova;
    Achar(ANova)->substituida = numero;
    Guardar();
    return {};
  }

  const std::vector<Emitida>& Emitidas() const { return FEmitidas; }
  const std::string& Codigo() const { return FCodigo; }

 private:
  // Every declaration of service of the message, with its signature when it has one.
  static std::vector<std::string> Declaracoes(const std::string& m) {
    std::vector<std::string> r;
    const std::string fecha = "</InfDeclaracaoPrestacaoServico>";
    for (size_t pos = 0;;) {
      const size_t inicio = m.find("<InfDeclaracaoPrestacaoServico", pos);
      if (inicio == std::string::npos) break;
      size_t fim = m.find(fecha, inicio);
      if (fim == std::string::npos) break;
      fim += fecha.size();
      if (m.compare(fim, 10, "<Signature") == 0) fim = m.find("</Signature>", fim) + 12;
      r.push_back(m.substr(inicio, fim - inicio));
      pos = fim;
    }
    return r;
  }

  Emitida* Achar(const std::string& numero) {
    for (Emitida& e : FEmitidas)
      if (e.numero == numero) return &e;
    return nullptr;
  }
  const Emitida* Achar(const std::string& numero) const {
    return const_cast<NotasDaCidadeAbrasf2*>(this)->Achar(numero);
  }

  static bool Numero(const std::string& t) {
    return !t.empty() && t.find_first_not_of("0123456789") == std::string::npos;
  }

  std::filesystem::path Arquivo() const { return FRegistros / "emitidas.txt"; }
  // One line a note, its fields between tabs, the declaration last.
  void Guardar() const {
    std::string texto;
    for (const Emitida& e : FEmitidas)
      texto += e.numero + '\t' + e.cnpj + '\t' + e.rps + '\t' + e.serie + '\t' + (e.cancelada ? "1" : "0") +
               (e.substituidora.empty() ? "" : ">" + e.substituidora) +
               (e.substituida.empty() ? "" : "<" + e.substituida) + "@" + e.emissao + '\t' + e.declaracao + '\n';
    GravarArquivoDaCidade(Arquivo(), texto);
  }
  // A line without its six fields, or a file not ending its last line, was not written whole.
  void Carregar() {
    if (!std::filesystem::exists(Arquivo())) return;
    const std::string texto = orvo::testing::ReadFileBytes(Arquivo());
    if (!texto.empty() && texto.back() != '\n') RecusarRegistrosDaCidade(Arquivo(), "its last line is cut");
    for (size_t inicio = 0, fim; (fim = texto.find('\n', inicio)) != std::string::npos; inicio = fim + 1) {
      const std::string linha = texto.substr(inicio, fim - inicio);
      std::vector<std::string> c;
      for (size_t pos = 0, sep; c.size() < 5 && (sep = linha.find('\t', pos)) != std::string::npos; pos = sep + 1) {
        c.push_back(linha.substr(pos, sep - pos));
        if (c.size() == 5) c.push_back(linha.substr(sep + 1));
      }
      const std::string linhaN = "line " + std::to_string(FEmitidas.size() + 1);
      if (c.size() != 6 || !Numero(c[0])) RecusarRegistrosDaCidade(Arquivo(), linhaN + " is not a note");
      // The state: cancelled or not, then the substituting note (">n", cancelled then) and the
      // substituted one ("<n"), the moment of issue ("@2026-12-14T10:31:00").
      static const std::regex kEstado(
          "([01])(?:>([0-9]+))?(?:<([0-9]+))?(?:@([0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}))?");
      std::smatch m;
      if (!std::regex_match(c[4], m, kEstado) || (m[2].matched && m[1] != "1"))
        RecusarRegistrosDaCidade(Arquivo(), linhaN + ": the state \"" + c[4] + "\" is not one of a note");
      FEmitidas.push_back(Emitida{c[1], c[2], c[3], c[0], c[5], m[1] == "1", m[2].str(), m[3].str(),
                                  m[4].matched ? m[4].str() : std::string("2026-12-14T10:31:00")});
    }
  }

  std::filesystem::path FRegistros;
  std::string FCodigo;
  std::vector<Emitida> FEmitidas;
};

}  // namespace orvo::nfse::teste
