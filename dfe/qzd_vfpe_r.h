// dfe/qzd_vfpe_r.h — the readers that fill the VFP-e models from XML: the payment request and
// the four kinds of answer. The caller puts the text into Leitor.Arquivo and calls LerXml,
// which clears the model first and reads fields by tag name (case-insensitive) from the whole
// text. Missing fields stay empty or 0; LerXml never raises.
#pragma once
#include "dfe/xml/qzd_leitor.h"

namespace orvo::dfe {

class TEnviarPagamento;
class TRespostaPagamento;
class TRespostaStatusPagamento;
class TRespostaVerificarStatusValidador;
class TRetornoRespostaFiscal;

// The readers share this base: the reader of the text and LerXml.
class TVFPeReaderBase {
 public:
  virtual ~TVFPeReaderBase() = default;
  TLeitor Leitor;
  // Clears the model, then reads it; false only when the text could not be read at all.
  bool LerXml();

 protected:
  virtual void Limpar() = 0;
  virtual void Ler() = 0;
};

#define ORVO_VFPE_READER(Nome, Modelo)                         \
  class Nome : public TVFPeReaderBase {                        \
   public:                                                     \
    explicit Nome(Modelo& AModelo) : FModelo(AModelo) {}       \
                                                               \
   protected:                                                  \
    void Limpar() override;                                    \
    void Ler() override;                                       \
                                                               \
   private:                                                    \
    Modelo& FModelo;                                           \
  };

ORVO_VFPE_READER(TEnviarPagamentoR, TEnviarPagamento)
ORVO_VFPE_READER(TRespostaPagamentoR, TRespostaPagamento)
ORVO_VFPE_READER(TRespostaStatusPagamentoR, TRespostaStatusPagamento)
ORVO_VFPE_READER(TRespostaVerificarStatusValidadorR, TRespostaVerificarStatusValidador)
ORVO_VFPE_READER(TRetornoRespostaFiscalR, TRetornoRespostaFiscal)
#undef ORVO_VFPE_READER

}  // namespace orvo::dfe
