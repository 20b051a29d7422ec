// ecf/memo_bobina.h — the memo roll: a text copy of what the fiscal printer prints. Each
// operation appends a block in a small HTML-like markup, turned into HTML for a rich display or
// into plain text of a fixed column count, and handed to the application's sink and/or line
// event. The header, footer, item header and item line layout come from a parameter text in INI
// form that the application may replace. It never talks to the printer but for the values its
// code tags read through the component (COO, serial number, printer number), which the
// component hands it as the questions below.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "platform/rtl/string_list.h"

namespace orvo::ecf {

// The printer's numbers the memo's code tags show, asked of the component when a tag is met.
struct TOrvoECFMemoNumeros {
  std::function<std::string()> NumCupom, NumSerie, NumSerieMFD, NumECF;
};

// Where the memo roll's blocks go (a memo control of the application).
class IMemoSink {
 public:
  virtual ~IMemoSink() = default;
  // One block; its line breaks make several lines.
  virtual void AdicionarLinhas(const std::string& Linhas) = 0;
};

using TOrvoECFBobinaAdicionaLinhas = std::function<void(const std::string& Linhas, const std::string& Operacao)>;

class TOrvoECFMemoBobina {
 public:
  explicit TOrvoECFMemoBobina(TOrvoECFMemoNumeros Numeros);

  IMemoSink* MemoBobina = nullptr;
  TOrvoECFBobinaAdicionaLinhas OnBobinaAdicionaLinhas;
  // The parameter text (INI form); a changed text takes effect at the next document.
  rtl::TStringList& Params() { return FParams; }
  void SetParams(const rtl::TStringList& AValue) { FParams.Assign(AValue); }

  // In use when a sink or the line event is set; every memo step is skipped otherwise.
  bool EmUso() const { return MemoBobina != nullptr || static_cast<bool>(OnBobinaAdicionaLinhas); }
  void LeParams();
  void IniciaDocumento();
  void Titulo(const std::string& Texto);
  void AdicionaLinhas(std::string Texto);
  void Subtotaliza(double DescontoAcrescimo);
  void EfetuaPagamento(const std::string& Descricao, const std::string& Observacao, double Valor);
  // The item block of a sale: the item line from the mask, then the discount or surcharge line.
  void Item(const std::string& Codigo, const std::string& Descricao, const std::string& Aliquota, double Qtd,
            double ValorUnitario, double ValorDescontoAcrescimo, const std::string& Unidade,
            const std::string& TipoDescontoAcrescimo, const std::string& DescontoAcrescimo, bool Arredonda);

  // The operation that is writing (handed to the line event).
  std::string Operacao;
  int32_t Colunas = 48;
  bool HTML = true;
  int32_t HTMLTitleSise = 2;
  std::string HTMLFont = "<font size=\"2\" face=\"Lucida Console\">";
  std::string Cabecalho, Rodape, CabItens;
  std::string MascItens =
      "III CCCCCCCCCCCCCC DDDDDDDDDDDDDDDDDDDDDDDDDDDDDQQQQQQQQ UU x VVVVVVVVVVVVV AAAAAA TTTTTTTTTTTTT";
  // Items of the open document; after a subtotal, its payments.
  int32_t Itens = 0;
  double SubTotalPagto = 0;
  double TotalPago = 0;

 private:
  std::string ValorDoCodigo(const std::string& nome);
  std::string ConverterLinha(std::string linha);
  TOrvoECFMemoNumeros FNumeros;
  rtl::TStringList FParams;
};

}  // namespace orvo::ecf
